// By hand, beside BM_FitParameters/3000: how long fsrs-rs's own fit (its binding) takes on the same
// simulated history (3,000 entries, seed 13). The fit oracle test installs the binding.
// node bench/binding_fit_time.mjs BUILD_DIR
import { execFileSync } from 'node:child_process'
import { createRequire } from 'node:module'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'

const build = resolve(process.argv[2] ?? 'build')
const require = createRequire(join(build, 'oracle_fit', 'package.json'))
const { FSRSBindingItem, FSRSBindingReview, computeParameters } = require('@open-spaced-repetition/binding')

const tool = join(build, 'tests', 'core', 'fsrs_fit_tool')
const ours = JSON.parse(execFileSync(tool, ['3000', '13', join(tmpdir(), 'kelo_binding_fit_time.csv')], { maxBuffer: 1 << 28 }))
const items = ours.items.map((reviews) => new FSRSBindingItem(reviews.map(([r, d]) => new FSRSBindingReview(r, d))))
const times = []
const cpuTimes = []
for (let run = 0; run < 7; run++) {
  const started = performance.now()
  const cpu = process.cpuUsage()
  // A short progress timeout, so that the poll of its progress does not round the time up.
  await computeParameters(items, { enableShortTerm: false, numRelearningSteps: 1, timeout: 1 })
  const used = process.cpuUsage(cpu)
  times.push(performance.now() - started)
  cpuTimes.push((used.user + used.system) / 1000)
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]
console.log(
  `${ours.reviews} reviews, ${items.length} items: binding's fit ${times.map((t) => t.toFixed(0)).join(', ')} ms ` +
    `(median ${median(times).toFixed(0)} ms wall, ${median(cpuTimes).toFixed(0)} ms of processor time on all its threads)`
)

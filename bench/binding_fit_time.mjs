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
for (let run = 0; run < 5; run++) {
  const started = performance.now()
  // A short progress timeout, so that the poll of its progress does not round the time up.
  await computeParameters(items, { enableShortTerm: false, numRelearningSteps: 1, timeout: 1 })
  times.push(performance.now() - started)
}
times.sort((a, b) => a - b)
console.log(`${ours.reviews} reviews, ${items.length} items: binding's fit ${times.map((t) => t.toFixed(0)).join(', ')} ms (median ${times[2].toFixed(0)} ms)`)

// Compares our training items, evaluation and fit with fsrs-rs's, through its binding.
// node fsrs_fit_oracle.mjs FIT_TOOL PREFIX
import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { createRequire } from 'node:module'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

const [tool, prefix] = process.argv.slice(2)
const require = createRequire(join(prefix, 'package.json'))
const binding = require('@open-spaced-repetition/binding')
const { FSRSBinding, FSRSBindingItem, FSRSBindingReview, computeParameters, convertCsvToFsrsItems } = binding

const histories = [
  { entries: 300, seed: 11, mustImprove: false },
  { entries: 1000, seed: 12, mustImprove: true },
  { entries: 3000, seed: 13, mustImprove: true },
]
const evaluationTolerance = 1e-5
const logLossTolerance = 0.005
const rmseTolerance = 0.006

let failures = 0
const fail = (text) => {
  failures++
  console.log(`FAIL ${text}`)
}

const toBinding = (items) =>
  items.map((reviews) => new FSRSBindingItem(reviews.map(([rating, delta]) => new FSRSBindingReview(rating, delta))))
const itemKey = (reviews) => reviews.map(([rating, delta]) => `${rating}:${delta}`).join(' ')
const bindingKey = (item) => item.reviews.map((r) => `${r.rating}:${r.deltaT}`).join(' ')
const evaluate = (weights, items) => new FSRSBinding(weights).evaluate(items)
// The local zone's offset in minutes east of UTC at a moment, as the convertor wants it.
const localOffset = (ms) => -new Date(ms).getTimezoneOffset()

const folder = mkdtempSync(join(tmpdir(), 'kelo-fit-oracle-'))
try {
  for (const history of histories) {
    const name = `${history.entries} entries`
    const csvPath = join(folder, `log_${history.entries}.csv`)
    const ours = JSON.parse(
      execFileSync(tool, [String(history.entries), String(history.seed), csvPath], { maxBuffer: 1 << 28 }).toString()
    )

    const converted = convertCsvToFsrsItems(readFileSync(csvPath), 0, 'local', localOffset)
    const theirKeys = converted.map(bindingKey).sort()
    const ourKeys = ours.items.map(itemKey).sort()
    const sameItems = theirKeys.length === ourKeys.length && theirKeys.every((key, i) => key === ourKeys[i])
    if (!sameItems) {
      fail(`${name}: training items differ (ours ${ourKeys.length}, binding ${theirKeys.length})`)
    }
    console.log(`${name}: ${ours.reviews} reviews, ${ours.items.length} training items, same as the binding's: ${sameItems}`)

    const items = toBinding(ours.items)
    for (const our of ours.evaluations) {
      const their = evaluate(our.weights, items)
      const lossGap = Math.abs(their.logLoss - our.logLoss)
      const rmseGap = Math.abs(their.rmseBins - our.rmseBins)
      console.log(
        `${name}: evaluation ours ${our.logLoss.toFixed(6)}/${our.rmseBins.toFixed(6)}, ` +
          `binding ${their.logLoss.toFixed(6)}/${their.rmseBins.toFixed(6)} (gaps ${lossGap.toExponential(2)}, ${rmseGap.toExponential(2)})`
      )
      if (lossGap > evaluationTolerance || rmseGap > evaluationTolerance) {
        fail(`${name}: evaluation differs by more than ${evaluationTolerance}`)
      }
    }

    const started = performance.now()
    // A short progress timeout, so that the poll of its progress does not round the time up.
    const theirWeights = await computeParameters(items, { enableShortTerm: false, numRelearningSteps: 1, timeout: 1 })
    const seconds = (performance.now() - started) / 1000
    const defaults = evaluate(ours.evaluations[0].weights, items)
    const ourFit = evaluate(ours.fitted, items)
    const theirFit = evaluate(theirWeights, items)
    console.log(
      `${name}: log loss / RMSE(bins): defaults ${defaults.logLoss.toFixed(4)}/${defaults.rmseBins.toFixed(4)}, ` +
        `our fit ${ourFit.logLoss.toFixed(4)}/${ourFit.rmseBins.toFixed(4)}, ` +
        `binding's fit ${theirFit.logLoss.toFixed(4)}/${theirFit.rmseBins.toFixed(4)} (binding took ${seconds.toFixed(3)} s)`
    )
    console.log(`${name}: our weights     ${ours.fitted.map((w) => w.toFixed(4)).join(', ')}`)
    console.log(`${name}: binding weights ${theirWeights.map((w) => w.toFixed(4)).join(', ')}`)
    if (Math.abs(ourFit.logLoss - theirFit.logLoss) > logLossTolerance) {
      fail(`${name}: our fit's log loss is not within ${logLossTolerance} of the binding's`)
    }
    if (Math.abs(ourFit.rmseBins - theirFit.rmseBins) > rmseTolerance) {
      fail(`${name}: our fit's RMSE(bins) is not within ${rmseTolerance} of the binding's`)
    }
    if (history.mustImprove) {
      const ourGain = defaults.logLoss - ourFit.logLoss
      const theirGain = defaults.logLoss - theirFit.logLoss
      if (!(ourGain >= theirGain / 2)) {
        fail(`${name}: our fit lowers the log loss by ${ourGain.toFixed(4)}, less than half of the binding's ${theirGain.toFixed(4)}`)
      }
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true })
}

if (failures > 0) {
  console.log(`${failures} comparison(s) failed`)
  process.exit(1)
}
console.log('our training items, evaluation and fit agree with the binding')

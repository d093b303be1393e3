// Compares Kelomira's FSRS with the reference, ts-fsrs, over seeded review histories.
// node fsrs_oracle.mjs REPLAY_TOOL PACKAGE_PREFIX WORK_FOLDER [HISTORIES] [SEED]
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [tool, prefix, workFolder, historyArg = '3000', seedArg = '20240601'] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(prefix), 'oracle.js'));
const { fsrs, createEmptyCard, generatorParameters, Rating } = require('ts-fsrs');
const packageFile = path.join(path.resolve(prefix), 'node_modules', 'ts-fsrs', 'package.json');
const { version } = JSON.parse(readFileSync(packageFile, 'utf8'));

const kDay = 24 * 60 * 60 * 1000;
const kMaxGap = 400;
const kRelative = 1e-4;

// Mulberry32: a small seeded generator, so that every run checks the same histories.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const scheduler = fsrs(generatorParameters({ enable_short_term: false, enable_fuzz: false }));
const random = generator(Number(seedArg));
const pickInt = (low, high) => low + Math.floor(random() * (high - low + 1));
const rating = () => (random() < 0.3 ? Rating.Again : Rating.Good);

// Gaps of every kind: on the due day or near it, small, and anywhere from 0 to 400 days.
function gapAfter(scheduled) {
  const kind = random();
  if (kind < 0.4) {
    return Math.min(kMaxGap, Math.max(0, scheduled + pickInt(-3, 6)));
  }
  if (kind < 0.6) {
    return pickInt(0, 10);
  }
  return pickInt(0, kMaxGap);
}

// Runs one history through ts-fsrs, choosing its gaps as it goes; gives its line and the steps.
function reference(length) {
  let time = Date.UTC(2024, 0, 1, 12);
  const first = rating();
  let { card } = scheduler.next(createEmptyCard(new Date(time)), new Date(time), first);
  const steps = [[card.scheduled_days, card.stability, card.difficulty]];
  const tokens = [String(first)];
  for (let i = 1; i < length; ++i) {
    const gap = gapAfter(card.scheduled_days);
    const grade = rating();
    time += gap * kDay;
    ({ card } = scheduler.next(card, new Date(time), grade));
    steps.push([card.scheduled_days, card.stability, card.difficulty]);
    tokens.push(`${gap}:${grade}`);
  }
  return { line: tokens.join(' '), steps };
}

const histories = [];
for (let i = 0; i < Number(historyArg); ++i) {
  histories.push(reference(pickInt(1, 30)));
}
const input = path.join(workFolder, 'fsrs_histories.txt');
writeFileSync(input, histories.map((h) => h.line).join('\n') + '\n');
const output = execFileSync(tool, [input], { encoding: 'utf8', maxBuffer: 1 << 28 });

const ours = histories.map(() => []);
for (const line of output.trim().split('\n')) {
  const [history, interval, stability, difficulty] = line.split(' ').map(Number);
  ours[history].push([interval, stability, difficulty]);
}

const close = (a, b) => Math.abs(a - b) <= kRelative * Math.max(Math.abs(a), Math.abs(b));
const faults = [];
let reviews = 0;
histories.forEach((history, h) => {
  if (ours[h].length !== history.steps.length) {
    faults.push(`history ${h}: ${ours[h].length} steps, ts-fsrs ${history.steps.length} (${history.line})`);
    return;
  }
  history.steps.forEach(([interval, stability, difficulty], s) => {
    ++reviews;
    const [i, st, d] = ours[h][s];
    if (i !== interval || !close(st, stability) || !close(d, difficulty)) {
      faults.push(`history ${h} step ${s}: ours ${i} ${st} ${d}, ts-fsrs ${interval} ${stability} ${difficulty}` +
                  ` (${history.line})`);
    }
  });
});

if (faults.length > 0) {
  console.log(faults.slice(0, 20).join('\n'));
  console.log(`${faults.length} of ${reviews} reviews differ from ts-fsrs ${version}`);
  process.exit(1);
}
console.log(`${histories.length} histories, ${reviews} reviews: the same intervals, stability and difficulty ` +
            `within ${kRelative} as ts-fsrs ${version}`);

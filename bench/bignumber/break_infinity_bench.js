'use strict';
// Times add, multiply or the short display text with break_infinity.js on one set of the amounts
// that the C++ BigNumber benchmark wrote to a JSON file, and prints one JSON line on stdout.
//
//   node break_infinity_bench.js <amounts.json> <set> <operation>
//
// The benchmark runs one node process for each operation on each set, right after its own run of
// the same operation: timed one after another in one process, an operation ran on code and type
// feedback shaped by the ones before it, and some measured at two thirds of their speed alone.
//
// Input: {"minSeconds": s, "sets": [{"name", "a": [digits], "b": [digits], "factors": [float],
// "texts": [the C++ display text of each a]}]}.
// Output: {"rate": ops/s, "version": v, "textsAgreeing": n, "count": n, "sink": n}, where
// textsAgreeing counts the set's display texts equal to the C++ ones (checked after the timing).

const fs = require('fs');
const path = require('path');
const Decimal = require('break_infinity.js');

const SUFFIXES = ['', 'K', 'M', 'B', 'T'];
for (let copies = 2; copies <= 3; ++copies) {
  for (let letter = 0; letter < 26; ++letter) {
    SUFFIXES.push(String.fromCharCode(65 + letter).repeat(copies));
  }
}
SUFFIXES.push('Limit');
const TOP_GROUP = SUFFIXES.length - 1;
const POW10 = [1, 10, 100];

// The same display form on a mantissa and exponent: the top base-1000 group, two truncated
// decimals from the group below it, and the group's suffix; below 1000 a whole number or one
// rounded decimal.
function formatToUI(d) {
  if (d.m === 0) {
    return '0';
  }
  if (d.e < 3) {
    const tenths = Math.round(d.toNumber() * 10);
    const whole = Math.trunc(tenths / 10);
    const decimal = tenths % 10;
    return decimal !== 0 ? whole + '.' + decimal : String(whole);
  }
  const group = Math.min(Math.trunc(d.e / 3), TOP_GROUP);
  // Hundredths of the top group's value; the small bias keeps 1.01 from flooring to 1.00.
  const hundredths = Math.floor(d.m * POW10[d.e - 3 * group] * 100 + 1e-6);
  const whole = Math.trunc(hundredths / 100);
  const decimals = hundredths % 100;
  if (decimals === 0) {
    return whole + SUFFIXES[group];
  }
  return whole + (decimals < 10 ? '.0' : '.') + decimals + SUFFIXES[group];
}

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// Best items per second of three timed runs after a warm-up; i_pass runs one pass over
// i_count items and returns a value that depends on every result.
let sink = 0;
function throughput(i_pass, i_count, i_minSeconds) {
  const warmUp = process.hrtime.bigint();
  while (seconds(warmUp) < Math.min(0.2, i_minSeconds)) {
    sink += i_pass();
  }
  let best = 0;
  for (let run = 0; run < 3; ++run) {
    const start = process.hrtime.bigint();
    let passes = 0;
    let elapsed = 0;
    do {
      sink += i_pass();
      ++passes;
      elapsed = seconds(start);
    } while (elapsed < i_minSeconds);
    best = Math.max(best, (passes * i_count) / elapsed);
  }
  return best;
}

// The passes of one set, by operation name; each returns a value that depends on every result.
function passes(i_set) {
  const a = i_set.a.map((digits) => new Decimal(digits));
  const b = i_set.b.map((digits) => new Decimal(digits));
  const factors = i_set.factors;
  const count = a.length;
  return {
    add: () => {
      let exponents = 0;
      for (let i = 0; i < count; ++i) {
        exponents += a[i].add(b[i]).e;
      }
      return exponents;
    },
    multiply: () => {
      let exponents = 0;
      for (let i = 0; i < count; ++i) {
        exponents += a[i].mul(factors[i]).e;
      }
      return exponents;
    },
    format: () => {
      let length = 0;
      for (let i = 0; i < count; ++i) {
        length += formatToUI(a[i]).length;
      }
      return length;
    },
  };
}

const OPERATIONS = ['add', 'multiply', 'format'];

function main() {
  if (process.argv.length !== 5) {
    process.stderr.write('usage: node break_infinity_bench.js <amounts.json> <set> <operation>\n');
    process.exit(2);
  }
  const input = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
  const minSeconds = input.minSeconds > 0 ? input.minSeconds : 0.5;
  const set = input.sets.find((candidate) => candidate.name === process.argv[3]);
  const pass = set !== undefined ? passes(set)[process.argv[4]] : undefined;
  if (pass === undefined || !OPERATIONS.includes(process.argv[4])) {
    process.stderr.write('unknown set or operation\n');
    process.exit(2);
  }
  const rate = throughput(pass, set.a.length, minSeconds);
  const a = set.a.map((digits) => new Decimal(digits));
  let textsAgreeing = 0;
  for (let i = 0; i < a.length; ++i) {
    if (formatToUI(a[i]) === set.texts[i]) {
      ++textsAgreeing;
    }
  }
  const packageFile = path.join(path.dirname(require.resolve('break_infinity.js')), '..', 'package.json');
  const version = JSON.parse(fs.readFileSync(packageFile, 'utf8')).version;
  process.stdout.write(JSON.stringify({ rate, version, textsAgreeing, count: a.length, sink: sink % 1000 }) + '\n');
}

main();

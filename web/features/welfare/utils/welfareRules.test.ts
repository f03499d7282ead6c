import { describe, expect, it } from 'vitest';
import { outcomeTone, priorityTone, requestStatusTone, temperatureOf } from './welfareRules';

describe('badge tones', () => {
  it.each([
    [outcomeTone, 'RESTING', 'warn'],
    [outcomeTone, 'RETURNED_TO_CLASS', 'ok'],
    [outcomeTone, 'SENT_HOME', 'bad'],
    [outcomeTone, 'REFERRED', 'bad'],
    [outcomeTone, 'OTHER', 'muted'],
    [priorityTone, 'LOW', 'muted'],
    [priorityTone, 'NORMAL', 'muted'],
    [priorityTone, 'HIGH', 'warn'],
    [priorityTone, 'URGENT', 'bad'],
    [requestStatusTone, 'OPEN', 'warn'],
    [requestStatusTone, 'IN_PROGRESS', 'warn'],
    [requestStatusTone, 'DONE', 'ok'],
    [requestStatusTone, 'CANCELLED', 'muted'],
  ])('%o of %s is %s', (tone, value, expected) => {
    expect(tone(value)).toBe(expected);
  });
});

describe('a typed temperature', () => {
  it.each([
    ['', null],
    ['  ', null],
    ['37.5', 37.5],
    // Not a number: the dialog says so and will not save.
    ['abc', undefined],
  ])('%j reads as %s', (text, expected) => {
    expect(temperatureOf(text)).toBe(expected);
  });
});

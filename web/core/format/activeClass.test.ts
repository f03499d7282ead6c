import { describe, expect, it } from 'vitest';
import { isActiveClass, isInActiveClass } from './activeClass';

describe('active classes', () => {
  it.each([
    ['a class without a status', { name: 'JSS 1' }, true],
    ['an active class', { status: 'ACTIVE' }, true],
    ['a retired class', { status: 'RETIRED' }, false],
    ['no class at all', null, true],
    ['a retired class kept as JSON text', '{"status":"RETIRED"}', false],
    ['text that does not read', '{oops', true],
  ])('%s', (_, klass, active) => {
    expect(isActiveClass(klass)).toBe(active);
  });

  it.each([
    ['a section of an active class', { class: { status: 'ACTIVE' } }, true],
    ['a section whose class is retired', { class: { status: 'RETIRED' } }, false],
    ['a student whose own class status says retired', { classStatus: 'RETIRED', class: { status: 'ACTIVE' } }, false],
    ['a student without a class', { classStatus: null }, true],
  ])('%s', (_, record, active) => {
    expect(isInActiveClass(record)).toBe(active);
  });
});

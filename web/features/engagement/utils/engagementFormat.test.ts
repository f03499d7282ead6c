import { describe, expect, it } from 'vitest';
import { classOptionsOf } from '../hooks/useEngagementClassOptions';
import { activeShare, cutListNote, lastActiveText, signedPoints } from './engagementFormat';

describe('engagement texts', () => {
  it.each([
    [0, 0, '0 (0%)'],
    [1, 3, '1 (33%)'],
    [2, 3, '2 (67%)'],
    [20, 20, '20 (100%)'],
  ])('%s of %s students active reads %s', (active, students, expected) => {
    expect(activeShare(active, students)).toBe(expected);
  });

  it('says when a student was last active, or that they never were', () => {
    expect(lastActiveText({ lastActiveDay: null, daysInactive: null })).toBe('Never');
    expect(lastActiveText({ lastActiveDay: '2026-11-01', daysInactive: 12 })).toBe('12 days ago');
  });

  it('notes a cut list only', () => {
    expect(cutListNote(20, 45)).toBe('Showing 20 of 45. Pick a class to see more.');
    expect(cutListNote(12, 12)).toBeNull();
  });

  it('signs points above 0 only', () => {
    expect([5, 0, -50].map(signedPoints)).toEqual(['+5', '0', '-50']);
  });
});

describe('classOptionsOf', () => {
  it('leaves out retired classes, labels by class and section, and sorts by label', () => {
    expect(
      classOptionsOf([
        { id: 'c', section: 'B', class: { name: 'JSS 10' } },
        { id: 'a', section: 'A', class: { name: 'JSS 2' } },
        { id: 'r', section: 'A', classStatus: 'RETIRED', class: { name: 'Old' } },
        { id: 'q', section: 'B', class: { name: 'Gone', status: 'RETIRED' } },
        { id: 'e', section: ' ', class: { name: '' } },
      ]),
    ).toEqual([
      { id: 'e', label: 'Class' },
      { id: 'a', label: 'JSS 2 A' },
      { id: 'c', label: 'JSS 10 B' },
    ]);
  });
});

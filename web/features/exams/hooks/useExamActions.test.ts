import { describe, expect, it } from 'vitest';
import { newAssessmentProblem } from './useExamActions';

describe('newAssessmentProblem', () => {
  const valid = { name: 'First Term Examination', session: 's1', term: 't1', examDate: '2026-11-20' };

  it.each([
    ['a complete assessment', {}, null],
    ['a blank name', { name: '   ' }, 'Assessment name is required'],
    ['a 300-character name', { name: 'x'.repeat(300) }, 'An assessment name has at most 200 characters.'],
    ['200 characters inside blanks', { name: `  ${'x'.repeat(200)}  ` }, null],
    ['no session', { session: '' }, 'Session is required'],
    ['no term', { term: '' }, 'Term is required'],
    ['a cleared date', { examDate: '' }, 'Assessment date is required'],
    ['a blank name and no date', { name: '', examDate: '' }, 'Assessment name is required'],
  ])('%s gives %j', (_, change, expected) => {
    expect(newAssessmentProblem({ ...valid, ...change })).toBe(expected);
  });
});

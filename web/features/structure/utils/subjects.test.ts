import { describe, expect, it } from 'vitest';
import {
  assignmentBadge,
  assignmentCount,
  classesText,
  electiveNote,
  removeSubjectQuestion,
  subjectCardMeta,
  subjectCountText,
  subjectPageMeta,
} from './subjects';

describe('subject card texts', () => {
  it.each([
    [{ type: 'SCIENCE', category: 'CORE' }, 'Science · Core', 'Core · Science'],
    [
      { type: 'COMMERCIAL', category: 'EXTRACURRICULAR' },
      'Commercial · Extracurricular',
      'Extracurricular · Commercial',
    ],
    [{}, 'General · All', 'All · General'],
    [{ type: null, category: '' }, 'General · All', 'All · General'],
  ])('%j reads "%s" on its card and "%s" on its page', (subject, card, page) => {
    expect(subjectCardMeta(subject)).toBe(card);
    expect(subjectPageMeta(subject)).toBe(page);
  });

  it.each([
    [{ totalAssignments: 2, assignments: [] }, '2 assignments'],
    [{ totalAssignments: 1 }, '1 assignment'],
    [{ assignments: [{}, {}, {}] }, '3 assignments'],
    [{ totalAssignments: 0, assignments: [{}] }, 'No assignments'],
    [{}, 'No assignments'],
  ])('the badge of %j is "%s"', (subject, badge) => {
    expect(assignmentBadge(assignmentCount(subject))).toBe(badge);
  });

  it.each([
    [1, '1 subject'],
    [0, '0 subjects'],
    [12, '12 subjects'],
  ])('%i → %s', (count, text) => {
    expect(subjectCountText(count)).toBe(text);
  });
});

describe('classesText', () => {
  const levels = ['JSS 1', 'JSS 2', 'JSS 3'];
  it.each([
    [[0, 2], 'JSS 1, JSS 3'],
    [[], 'none set'],
    [null, 'none set'],
    [[1, 7], 'JSS 2'],
    [[9, -1], 'none set'],
  ])('%j reads "%s"', (classes, text) => {
    expect(classesText(classes, levels)).toBe(text);
  });
});

describe('the elective note and the removal question', () => {
  it('shows the note only for electives', () => {
    expect(electiveNote('ELECTIVE')).toBe(
      'Electives can share a timetable period with other electives (taught at the same time in different rooms).',
    );
    expect(electiveNote('CORE')).toBeNull();
  });

  it.each([
    ['basic science', true, "Remove Basic Science? Its teacher assignments are removed too. This can't be undone."],
    ['ict', true, "Remove ICT? Its teacher assignments are removed too. This can't be undone."],
    [
      'latin',
      false,
      "Remove LATIN? You're offline: it's removed here now and from the school when this computer next syncs. If grades, papers or timetables still use it, the server keeps it and the Sync Centre tells you why.",
    ],
  ])('asks about %s (online: %s)', (name, online, question) => {
    expect(removeSubjectQuestion(name, online)).toBe(question);
  });
});

import { describe, expect, it } from 'vitest';
import { DEFAULT_EXAM_TYPE_SETTINGS } from './examSettings';
import {
  holdNote,
  holdUntilValue,
  releaseConfirmText,
  resultsExplanation,
  resultsStatusLabel,
} from './examResultsText';
import {
  checkNewExamType,
  isTypeNameTaken,
  offlineExamTypeRecords,
  PARTIAL_SCHEDULE_TEXT,
  scheduleKind,
  type NewExamType,
} from './examTypeRules';

const draft = (fields: Partial<NewExamType> = {}): NewExamType => ({
  type: 'Paper 1',
  timeAllowed: null,
  settings: DEFAULT_EXAM_TYPE_SETTINGS,
  examDate: null,
  startTime: null,
  endTime: null,
  ...fields,
});

describe('a new exam type’s name', () => {
  const listed = [{ type: 'Mathematics' }, { type: 'English Language' }, {}];
  it.each([
    ['the same name', 'Mathematics', true],
    ['another letter case', 'mathematics', true],
    ['surrounding blanks', '  ENGLISH language ', true],
    ['a new name', 'Mathematics 2', false],
    ['a blank name', '   ', false],
  ])('%s: taken is %s', (_, name, taken) => {
    expect(isTypeNameTaken(name, listed)).toBe(taken);
  });
});

describe('a new exam type’s schedule and checks', () => {
  it.each([
    ['nothing', null, null, null, 'none'],
    ['a date alone', '2027-01-10', null, null, 'partial'],
    ['a date and a start without an end', '2027-01-10', '09:00', '', 'partial'],
    ['times without a date', '', '09:00', '10:30', 'partial'],
    ['all three', '2027-01-10', '09:00', '10:30', 'complete'],
  ])('%s is %s', (_, date, start, end, kind) => {
    expect(scheduleKind(date, start, end)).toBe(kind);
  });

  it.each<[string, Partial<NewExamType>, boolean, string]>([
    ['the exam not read yet', {}, false, 'Assessment is still loading — try again'],
    ['a blank name', { type: '  ' }, true, 'Type name cannot be empty'],
    ['no minutes', { timeAllowed: 0 }, true, 'Time allowed must be a positive number'],
    ['negative minutes', { timeAllowed: -5 }, true, 'Time allowed must be a positive number'],
    ['unreadable minutes', { timeAllowed: Number.NaN }, true, 'Time allowed must be a positive number'],
    ['a start without an end', { examDate: '2027-01-10', startTime: '09:00' }, true, PARTIAL_SCHEDULE_TEXT],
    [
      'a time that is no time',
      { examDate: '2027-01-10', startTime: 'nine', endTime: '10:30' },
      true,
      'Start time and end time must be valid times',
    ],
  ])('refuses %s', (_, fields, loaded, problem) => {
    expect(checkNewExamType(draft(fields), loaded)).toEqual({ problem });
  });

  it('places the times on the exam date, on this computer’s clock', () => {
    expect(checkNewExamType(draft({ examDate: '2027-01-10', startTime: '09:00', endTime: '10:30' }), true)).toEqual({
      schedule: {
        startDate: '2027-01-10',
        endDate: '2027-01-10',
        startTime: new Date(2027, 0, 10, 9, 0).toISOString(),
        endTime: new Date(2027, 0, 10, 10, 30).toISOString(),
      },
    });
    expect(checkNewExamType(draft({ timeAllowed: 90 }), true)).toEqual({ schedule: null });
  });
});

describe('an exam type saved offline', () => {
  const context = {
    exam: { id: 'exam-1', schoolId: 'school-1', termId: 'term-1' },
    schoolId: 'school-1',
    now: 1_700_000_000_000,
  };

  it('keeps 90 minutes as 5400 seconds and no event without a schedule', () => {
    const { event, examType } = offlineExamTypeRecords(draft({ type: ' Paper 2 ', timeAllowed: 90 }), null, context);
    expect(event).toBeNull();
    expect(examType).toMatchObject({
      examId: 'exam-1',
      schoolId: 'school-1',
      type: 'Paper 2',
      isActive: false,
      timeAllowed: 5400,
      eventId: null,
    });
    expect(String(examType.id)).toMatch(/^local_1700000000000_/);
  });

  it('keeps its event pointing at the type, and the type at the event', () => {
    const schedule = { startDate: '2027-01-10', endDate: '2027-01-10', startTime: 'a', endTime: 'b' };
    const { event, examType } = offlineExamTypeRecords(draft({ timeAllowed: null }), schedule, context);
    expect(examType.timeAllowed).toBeNull();
    expect(String(event!.id)).toMatch(/^local_event_1700000000000_/);
    expect(event).toMatchObject({
      type: 'EXAM',
      category: 'ACADEMIC',
      termId: 'term-1',
      description: 'Assessment window for Paper 1',
      ref: { id: examType.id, model: 'ExamType' },
      createdBy: { id: 'school-1', model: 'Admin' },
    });
    expect(examType.eventId).toBe(event!.id);
  });
});

describe('the results panel’s words', () => {
  it.each([
    [0, 'Students will see their results as soon as they hand in.'],
    [
      1,
      'Students who sat this exam (1 paper handed in so far) and their parents will be told, and can see their scores.',
    ],
    [
      2,
      'Students who sat this exam (2 papers handed in so far) and their parents will be told, and can see their scores.',
    ],
  ])('the release question with %i handed in', (submitted, text) => {
    expect(releaseConfirmText(submitted)).toBe(text);
  });

  it.each([
    [{ released: true, releaseMode: 'SCHEDULED', releasesOn: null }, 'Released'],
    [{ released: true, releaseMode: 'IMMEDIATE', releasesOn: null }, 'Shown when each student hands in'],
    [{ released: false, releaseMode: 'SCHEDULED', releasesOn: null }, 'Held until you release them'],
  ])('status %j reads %j', (status, label) => {
    expect(resultsStatusLabel(status)).toBe(label);
  });

  it('a hold with a date names it; an empty one waits for a release', () => {
    expect(resultsStatusLabel({ released: false, releaseMode: null, releasesOn: '2027-01-10T09:30:00.000Z' })).toMatch(
      /^Held until .*\d/,
    );
    expect(holdNote(null)).toBe('Results held until you release them.');
    expect(holdNote('2027-01-10T09:30:00.000Z')).toMatch(/^Held until .*\.$/);
    expect(holdUntilValue('')).toBeNull();
    expect(holdUntilValue('2027-01-10T09:30')).toBe(new Date(2027, 0, 10, 9, 30).toISOString());
  });

  it('adds the switched-off scores line only when scores are off', () => {
    expect(resultsExplanation({ released: true, showScore: false })).toMatch(/Scores are switched off/);
    expect(resultsExplanation({ released: false, showScore: true })).not.toMatch(/switched off/);
  });
});

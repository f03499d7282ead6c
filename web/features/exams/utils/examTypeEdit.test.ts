import { describe, expect, it } from 'vitest';
import {
  draftOfExamType,
  examTypeDraftProblem,
  offlineExamTypeRecord,
  updateExamTypeInput,
  withExamDate,
  withMinutes,
} from './examTypeEdit';

const stored = {
  id: '0123456789abcdef01234567',
  examId: 'exam-1',
  type: 'Paper 1',
  timeAllowed: 5400,
  isActive: 1,
  settings: { navigation: { allowBackNavigation: true, __typename: 'Nav' } },
  invigilatorIds: ['t1', 't2'],
  eventId: 'event-1',
  event: { id: 'event-1', startDate: '2026-03-02', startTime: '09:00', endTime: '10:30' },
};

describe('the exam type edit', () => {
  it('keeps 45 typed minutes as 2700 seconds here, and sends the server 45', () => {
    const draft = withMinutes(draftOfExamType(stored), '45');
    expect(offlineExamTypeRecord(draft, 0)).toMatchObject({ timeAllowed: 2700, isActive: true, eventId: 'event-1' });
    expect(updateExamTypeInput(draft)).toMatchObject({
      timeAllowed: 45,
      invigilators: ['t1', 't2'],
      settings: { navigation: { allowBackNavigation: true } },
      event: { id: 'event-1' },
    });
  });

  it('shows a stored date-time as the local clock time', () => {
    const at = new Date(2026, 2, 2, 8, 5);
    const draft = draftOfExamType({ ...stored, event: { ...stored.event, startTime: at.toISOString() } });
    expect(draft.event?.startTime).toBe('08:05');
    // Placed back on the day, it is the same moment.
    expect(updateExamTypeInput(draft).event.startTime).toBe(at.toISOString());
  });

  it.each([
    ['a blank name', (d: ReturnType<typeof draftOfExamType>) => ({ ...d, type: ' ' }), 'Type name cannot be empty'],
    [
      'a cleared time',
      (d: ReturnType<typeof draftOfExamType>) => withMinutes(d, ''),
      'Time allowed must be a positive number',
    ],
    [
      'no minutes',
      (d: ReturnType<typeof draftOfExamType>) => withMinutes(d, '0'),
      'Time allowed must be a positive number',
    ],
    ['no date', (d: ReturnType<typeof draftOfExamType>) => withExamDate(d, ''), 'Assessment date is required'],
    [
      'no start time',
      (d: ReturnType<typeof draftOfExamType>) => ({ ...d, event: { ...d.event!, startTime: null } }),
      'Assessment start time is required',
    ],
    [
      'no end time',
      (d: ReturnType<typeof draftOfExamType>) => ({ ...d, event: { ...d.event!, endTime: null } }),
      'Assessment end time is required',
    ],
    ['nothing wrong', (d: ReturnType<typeof draftOfExamType>) => d, null],
  ])('refuses %s', (_, edit, problem) => expect(examTypeDraftProblem(edit(draftOfExamType(stored)))).toBe(problem));
});

import { describe, expect, it } from 'vitest';
import {
  afterSave,
  applyIntents,
  appliedText,
  blankEntry,
  bulkEntries,
  entriesFromRecords,
  isLocked,
  markAllPresent,
  MISSING_CONTEXT,
  withStatus,
  withTime,
  type RegisterEntry,
} from './register';
import { useTimeZone } from '@/testing/timeZone';

const entry = (over: Partial<RegisterEntry> = {}): RegisterEntry => ({ ...blankEntry('s1'), ...over });
const timed = entry({ status: 'PRESENT', timein: '07:40', timeout: '13:00' });

describe('changing one entry', () => {
  it.each<[string, RegisterEntry, RegisterEntry]>([
    ['LATE sets late and keeps the times', withStatus(timed, 'LATE'), { ...timed, status: 'LATE', late: true }],
    ['PRESENT clears late', withStatus({ ...timed, late: true }, 'PRESENT'), timed],
    ['ABSENT empties the times', withStatus(timed, 'ABSENT'), { ...timed, status: 'ABSENT', timein: '', timeout: '' }],
    [
      'EXCUSED empties the times',
      withStatus({ ...timed, late: true }, 'EXCUSED'),
      { ...timed, status: 'EXCUSED', timein: '', timeout: '' },
    ],
    [
      'a time in on an unmarked entry marks it present',
      withTime(entry(), 'timein', '07:30'),
      entry({ status: 'PRESENT', timein: '07:30' }),
    ],
    [
      'a time in on a late entry changes only the time',
      withTime(entry({ status: 'LATE', late: true }), 'timein', '08:10'),
      entry({ status: 'LATE', late: true, timein: '08:10' }),
    ],
    [
      'a time out on an unmarked entry changes only the time',
      withTime(entry(), 'timeout', '13:00'),
      entry({ timeout: '13:00' }),
    ],
    [
      'an absent entry takes no time',
      withTime(entry({ status: 'ABSENT' }), 'timein', '07:30'),
      entry({ status: 'ABSENT' }),
    ],
    [
      'an excused entry takes no time',
      withTime(entry({ status: 'EXCUSED' }), 'timeout', '12:00'),
      entry({ status: 'EXCUSED' }),
    ],
  ])('%s', (_case, actual, expected) => {
    expect(actual).toEqual(expected);
  });
});

describe('locks and shortcuts', () => {
  it.each<[string, Partial<RegisterEntry>, boolean]>([
    ['a gate scan present', { source: 'GATE_QR', status: 'PRESENT' }, true],
    ['a kiosk check-in late', { source: 'DEVICE', status: 'LATE' }, true],
    ['a gate record absent', { source: 'GATE_QR', status: 'ABSENT' }, false],
    ['a teacher record present', { source: 'TEACHER', status: 'PRESENT' }, false],
    ['no record', {}, false],
  ])('%s is locked: %s', (_case, over, locked) => {
    expect(isLocked(entry(over))).toBe(locked);
  });

  it('"Mark all present" marks only the unmarked, on time', () => {
    const gate = entry({ studentId: 'g', source: 'GATE_QR', status: 'LATE', late: true });
    const absent = entry({ studentId: 'a', status: 'ABSENT' });
    const unmarked = entry({ studentId: 'u', late: true });
    expect(markAllPresent({ g: gate, a: absent, u: unmarked })).toEqual({
      g: gate,
      a: absent,
      u: { ...unmarked, status: 'PRESENT', late: false },
    });
  });

  it.each<[string, boolean, string, number]>([
    ['a teacher: the scanned student is skipped', false, 'PRESENT', 1],
    ['the administrator: the scanned student changes too', true, 'ABSENT', 2],
  ])('voice results, %s', (_case, canOverride, gateStatus, applied) => {
    const entries = {
      g: entry({ studentId: 'g', source: 'GATE_QR', status: 'PRESENT' }),
      t: entry({ studentId: 't', status: 'PRESENT', timein: '07:30' }),
    };
    const intents = [
      { studentId: 'g', status: 'ABSENT' as const, name: 'G' },
      { studentId: 't', status: 'ABSENT' as const, name: 'T' },
      { studentId: 'gone', status: 'ABSENT' as const, name: 'Not in class' },
    ];
    const result = applyIntents(entries, intents, canOverride);
    expect(result.applied).toBe(applied);
    expect(result.entries.g.status).toBe(gateStatus);
    expect(result.entries.t).toEqual({ ...entries.t, status: 'ABSENT', timein: '' });
  });

  it.each<[number, string]>([
    [1, 'Applied to 1 student below — review and Save when ready.'],
    [0, 'Applied to 0 students below — review and Save when ready.'],
    [4, 'Applied to 4 students below — review and Save when ready.'],
  ])('applied text for %i', (n, text) => {
    expect(appliedText(n)).toBe(text);
  });
});

describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('in %s', (zone) => {
  useTimeZone(zone);

  it('fills entries from the day records of the class only', () => {
    const students = [{ id: 's1' }, { id: 's2' }, { id: 's3' }];
    const records = [
      {
        id: 'r1',
        student: { id: 's1' },
        status: 'LATE',
        late: true,
        timein: new Date(2025, 2, 14, 8, 5).toISOString(),
        reason: null,
        source: 'GATE_QR',
      },
      { id: 'r2', studentId: 's2', status: null, timeout: 'not a time' },
      { id: 'r9', student: { id: 'elsewhere' }, status: 'PRESENT' },
    ];
    expect(entriesFromRecords(students, records)).toEqual({
      s1: {
        studentId: 's1',
        recordId: 'r1',
        status: 'LATE',
        late: true,
        timein: '08:05',
        timeout: '',
        reason: '',
        source: 'GATE_QR',
      },
      s2: { ...blankEntry('s2'), recordId: 'r2' },
      s3: blankEntry('s3'),
    });
  });

  it('sends unmarked students as absent, times as the local date and time, no empty reason', () => {
    const result = bulkEntries(
      [
        entry({ studentId: 'u' }),
        entry({ studentId: 'p', status: 'PRESENT', timein: '07:45', timeout: '13:30', reason: '  ' }),
        entry({ studentId: 'a', status: 'ABSENT', reason: ' Sick leave ' }),
      ],
      { classId: 'c', termId: 't', schoolId: 'sch', date: '2025-03-14' },
    );
    const common = {
      class: 'c',
      term: 't',
      school: 'sch',
      date: '2025-03-14T00:00:00.000Z',
      markedBy: 'TEACHER',
      late: false,
    };
    expect(result).toEqual({
      entries: [
        { ...common, student: 'u', status: 'ABSENT' },
        {
          ...common,
          student: 'p',
          status: 'PRESENT',
          timein: new Date(2025, 2, 14, 7, 45).toISOString(),
          timeout: new Date(2025, 2, 14, 13, 30).toISOString(),
        },
        { ...common, student: 'a', status: 'ABSENT', reason: 'Sick leave' },
      ],
    });
  });
});

describe('saving', () => {
  it.each<[string, { classId?: string | null; termId?: string | null; schoolId?: string | null }]>([
    ['no term', { classId: 'c', schoolId: 's' }],
    ['no class', { termId: 't', schoolId: 's' }],
    ['no school', { classId: 'c', termId: 't', schoolId: null }],
  ])('refuses a register with %s', (_case, context) => {
    expect(bulkEntries([entry()], { ...context, date: '2025-03-14' })).toEqual({ error: MISSING_CONTEXT });
  });

  it('takes the stored status, lateness and source of each returned record', () => {
    const entries = { s1: entry({ status: 'ABSENT' }), s2: entry({ studentId: 's2' }) };
    const { entries: next, savedIds } = afterSave(entries, [
      { id: 'r1', student: { id: 's1' }, status: 'PRESENT', late: false, source: 'GATE_QR' },
      { id: 'r2', studentId: 's2', status: 'ABSENT' },
    ]);
    expect(next.s1).toEqual(entry({ recordId: 'r1', status: 'PRESENT', source: 'GATE_QR' }));
    expect(next.s2).toEqual(entry({ studentId: 's2', recordId: 'r2', status: 'ABSENT' }));
    expect([...savedIds]).toEqual(['s1', 's2']);
  });
});

import { describe, expect, it } from 'vitest';
import {
  INVERTED_RANGE,
  absenceRunCell,
  initialRegisterRange,
  registerCsv,
  registerFileName,
  registerRangeProblem,
  reportDayVariable,
  reportTabs,
  scanDirectionBadge,
  scanStudentName,
  smsStatusBadge,
  sourceLabel,
  type RegisterRow,
} from './attendanceReports';

describe('report tabs', () => {
  it.each<[string, boolean | undefined, string[] | undefined, string[]]>([
    ["the administrator's", undefined, undefined, ['today', 'register', 'flags', 'gate', 'sms']],
    ['staff reports without SMS', false, undefined, ['today', 'register', 'flags', 'gate']],
    ['the gate log alone', false, ['gate'], ['gate']],
    ['only keeps the table order', true, ['sms', 'today'], ['today', 'sms']],
    ['only cannot bring back the SMS tab', false, ['sms'], []],
  ])('%s', (_case, adminTabs, only, keys) => {
    expect(reportTabs(adminTabs, only).map((t) => t.key)).toEqual(keys);
  });
});

describe('labels', () => {
  it.each<[string, string]>([
    ['GATE_QR', 'Gate scan'],
    ['SYSTEM', 'Auto-marked absent'],
    ['CARRIER_PIGEON', 'CARRIER_PIGEON'],
    ['constructor', 'constructor'],
  ])('source %s', (source, label) => {
    expect(sourceLabel(source)).toBe(label);
  });

  it.each<[string, { tone: string; label: string }]>([
    ['SENT', { tone: 'ok', label: 'Sent' }],
    ['SKIPPED_CAP', { tone: 'warn', label: 'Not sent: allowance used' }],
    ['QUEUED_ABROAD', { tone: 'muted', label: 'QUEUED_ABROAD' }],
  ])('SMS status %s', (status, badge) => {
    expect(smsStatusBadge(status)).toEqual(badge);
  });

  it.each<[unknown, string]>([
    ['IN', 'In'],
    ['OUT', 'Out'],
    ['SIDEWAYS', 'Out'],
    [null, 'Out'],
  ])('scan direction %s', (direction, label) => {
    expect(scanDirectionBadge(direction).label).toBe(label);
  });

  it('a scan without its student reads "Removed student"', () => {
    expect(scanStudentName(null)).toBe('Removed student');
    expect(scanStudentName({ firstName: 'ada', lastName: 'obi' })).toBe('Ada Obi');
  });
});

describe('the register range', () => {
  it.each<[string, string, string | null]>([
    ['2025-03-01', '2025-03-31', null],
    ['2025-03-31', '2025-03-31', null],
    ['2025-04-01', '2025-03-31', INVERTED_RANGE],
    ['', '2025-03-31', INVERTED_RANGE],
  ])('%s to %s', (from, to, problem) => {
    expect(registerRangeProblem(from, to)).toBe(problem);
  });

  it('March is sent as midnight texts and names its file', () => {
    expect([reportDayVariable('2025-03-01'), reportDayVariable('2025-03-31')]).toEqual([
      '2025-03-01T00:00:00.000Z',
      '2025-03-31T00:00:00.000Z',
    ]);
    expect(registerFileName('2025-03-01', '2025-03-31')).toBe('attendance-2025-03-01-to-2025-03-31.csv');
  });

  it('starts thirty days back', () => {
    expect(initialRegisterRange(new Date(2025, 2, 31, 9))).toEqual({ from: '2025-03-01', to: '2025-03-31' });
  });
});

describe('the register file', () => {
  const row = (student: Record<string, unknown>, extra: Partial<RegisterRow> = {}): RegisterRow => ({
    student,
    present: 18,
    late: 1,
    absent: 2,
    excused: 0,
    total: 21,
    percentage: 90.5,
    absenceRun: 0,
    ...extra,
  });
  const heading =
    '"Student","Student ID","Class","Days present","Days late","Days absent","Days excused","School days","Attendance %","Absent in a row"';

  it('quotes every field, doubles inner quotes, leaves a null percentage empty and writes a run of 0', () => {
    const text = registerCsv([
      row({ firstName: 'Ada', lastName: 'O"Neil', studentId: 'S-1', classLabel: 'JSS 1A' }),
      row(
        { firstName: 'Bola', lastName: 'Ade', studentId: 'S-2', classLabel: 'JSS 1A' },
        { percentage: null, absenceRun: 4 },
      ),
    ]);
    expect(text).toBe(
      [
        heading,
        '"Ada O""neil","S-1","JSS 1A","18","1","2","0","21","90.5","0"',
        '"Bola Ade","S-2","JSS 1A","18","1","2","0","21","","4"',
      ].join('\n'),
    );
    expect(text.endsWith('\n')).toBe(false);
    expect(text.charCodeAt(0)).not.toBe(0xfeff);
  });

  it.each<[string, string]>([
    ['=1+1', "'=1+1"],
    ['-12', '-12'],
    ['+2348012345678', "'+2348012345678"],
    ['@sum', "'@sum"],
  ])('a student id of %s is written as %s', (studentId, written) => {
    const line = registerCsv([row({ firstName: 'A', lastName: 'B', studentId, classLabel: 'C' })]).split('\n')[1];
    expect(line.split(',')[1]).toBe(`"${written}"`);
  });

  it('a run reads empty in the table at 0 and warns from 3', () => {
    expect([0, 2, 3].map(absenceRunCell)).toEqual([
      { text: '', warn: false },
      { text: '2', warn: false },
      { text: '3', warn: true },
    ]);
  });
});

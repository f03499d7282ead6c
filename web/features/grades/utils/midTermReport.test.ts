import { describe, expect, it } from 'vitest';
import {
  countFromField,
  midTermAttendancePercent,
  midTermEditorStart,
  midTermReadiness,
  midTermReportActions,
  NO_CLASS_TEACHER,
  DETAILS_NOT_LOADED,
  toLocalMidTermReport,
  toMidTermReportInput,
  type MidTermReport,
} from './midTermReport';

describe('toLocalMidTermReport', () => {
  it.each([
    ['the window of the answer', { startDate: '2031-01-06', endDate: '2031-02-03' }, {}, ['2031-01-06', '2031-02-03']],
    ['no window: null start and end', null, {}, [null, null]],
    [
      'no window: the record’s own start and end',
      null,
      { midtermPeriodStart: '2031-01-01', midtermPeriodEnd: '2031-01-31' },
      ['2031-01-01', '2031-01-31'],
    ],
  ])('takes %s', (_, midTermPeriod, own, [start, end]) => {
    const local = toLocalMidTermReport({ id: 'r1', status: 'DRAFT', midTermPeriod, ...own });
    expect(local).toMatchObject({ id: 'r1', status: 'DRAFT', midtermPeriodStart: start, midtermPeriodEnd: end });
    expect(local).not.toHaveProperty('midTermPeriod');
    expect(Date.parse(String(local.updatedAt))).not.toBeNaN();
  });
});

describe('toMidTermReportInput', () => {
  it('sends no type names or ids at any depth, and subjects and CASS components as bare ids', () => {
    const input = toMidTermReportInput({
      id: 'r1',
      __typename: 'MidTermReport',
      status: 'SUBMITTED',
      teacherComments: 'Good',
      strengths: ['Reading'],
      academicProgress: [
        {
          __typename: 'MidTermReport_academicProgress',
          id: 'e1',
          subject: { __typename: 'MidTermReport_academicProgress_subject', id: 's1' },
          subjectName: 'Maths',
          homework: { __typename: 'H', id: 'h1', totalAssigned: 3 },
          cass: [{ __typename: 'C', id: 'c-entry', cass: { id: 'ca1' }, score: 70 }, { cass: { _id: 'ca2' } }],
        },
        { subject: 's2', cass: [{ cass: 'ca3' }] },
      ],
      behavioralNotes: { __typename: 'N', id: 'n1', attendance: { __typename: 'A', id: 'a1', totalDaysPresent: 4 } },
    });
    expect(input).toEqual({
      status: 'SUBMITTED',
      teacherComments: 'Good',
      strengths: ['Reading'],
      areasForImprovement: undefined,
      recommendations: undefined,
      academicProgress: [
        {
          subject: 's1',
          subjectName: 'Maths',
          homework: { totalAssigned: 3 },
          cass: [{ cass: 'ca1', score: 70 }, { cass: 'ca2' }],
        },
        { subject: 's2', cass: [{ cass: 'ca3' }] },
      ],
      behavioralNotes: { attendance: { totalDaysPresent: 4 } },
    });
    expect(JSON.stringify(input)).not.toMatch(/__typename|"id"/);
  });
});

describe('midTermAttendancePercent', () => {
  it.each([
    ['the rate, rounded', { attendanceRate: 86.6, totalDaysPresent: 1, totalSchoolDays: 10 }, 87],
    ['days present over school days without a rate', { totalDaysPresent: 17, totalSchoolDays: 20 }, 85],
    ['0 without school days', { totalDaysPresent: 5, totalSchoolDays: 0 }, 0],
    ['0 without attendance', undefined, 0],
  ])('gives %s', (_, attendance, percent) => {
    expect(midTermAttendancePercent({ behavioralNotes: attendance ? { attendance } : null })).toBe(percent);
  });
});

describe('the editor', () => {
  it.each([
    [
      'no report',
      null,
      {
        status: 'DRAFT',
        teacherComments: '',
        strengths: [],
        academicProgress: [],
        behavioralNotes: {
          conduct: 'SATISFACTORY',
          notes: '',
          behavioralPoints: 100,
          attendance: {
            totalDaysPresent: 0,
            totalDaysAbsent: 0,
            totalDaysExcused: 0,
            totalTardiness: 0,
            totalSchoolDays: 0,
          },
        },
      },
    ],
    [
      'a submitted report, its attendance without type names or ids',
      {
        id: 'r1',
        status: 'SUBMITTED',
        teacherComments: 'Fine',
        behavioralNotes: {
          conduct: 'EXEMPLARY',
          behavioralPoints: 0,
          attendance: { __typename: 'A', id: 'a', totalDaysPresent: 9 },
        },
      },
      {
        status: 'SUBMITTED',
        teacherComments: 'Fine',
        behavioralNotes: {
          conduct: 'EXEMPLARY',
          notes: '',
          behavioralPoints: 0,
          attendance: {
            totalDaysPresent: 9,
            totalDaysAbsent: 0,
            totalDaysExcused: 0,
            totalTardiness: 0,
            totalSchoolDays: 0,
          },
        },
      },
    ],
    [
      'an acknowledged report: saved as a draft unless chosen',
      { id: 'r2', status: 'ACKNOWLEDGED' },
      { status: 'DRAFT' },
    ],
  ])('starts from %s', (_, report, expected) => {
    expect(midTermEditorStart(report as MidTermReport | null)).toMatchObject(expected);
  });

  it.each([
    ['', undefined, 0],
    ['7', undefined, 7],
    ['-3', undefined, 0],
    ['150', 100, 100],
  ])('counts the field text "%s" (at most %s) as %s', (text, max, value) => {
    expect(countFromField(text, max)).toBe(value);
  });
});

describe('what a report lets the user do on the class page', () => {
  const none = { generate: false, edit: false, pdf: false, delete: false, write: false };
  it.each([
    ['no report', null, false, { ...none, generate: true, write: true }],
    [
      'an auto-generated report',
      'AUTO_GENERATED',
      false,
      { ...none, generate: true, edit: true, pdf: true, delete: true },
    ],
    ['a submitted report', 'SUBMITTED', false, { ...none, generate: true, edit: true, pdf: true }],
    ['a reviewed report', 'REVIEWED', false, { ...none, pdf: true }],
    ['a reviewed report, even for the administrator', 'REVIEWED', true, { ...none, pdf: true }],
    ['an acknowledged report, for the teacher', 'ACKNOWLEDGED', false, { ...none, pdf: true }],
    [
      'an acknowledged report, inside the administrator’s class page',
      'ACKNOWLEDGED',
      true,
      { ...none, generate: true, edit: true, pdf: true },
    ],
  ])('%s', (_, status, canChangeAcknowledged, expected) => {
    const report = status ? ({ id: 'r', status } as MidTermReport) : null;
    expect(midTermReportActions(report, canChangeAcknowledged)).toEqual(expected);
  });

  it.each([
    ['everything known', { sectionId: 's', termId: 't', schoolId: 'k', teacherId: 'p' }, null],
    ['no class teacher', { sectionId: 's', termId: 't', schoolId: 'k', teacherId: null }, NO_CLASS_TEACHER],
    ['no term yet', { sectionId: 's', termId: null, schoolId: 'k', teacherId: null }, DETAILS_NOT_LOADED],
  ])('writing with %s', (_, ids, problem) => {
    expect(midTermReadiness(ids)).toBe(problem);
  });
});

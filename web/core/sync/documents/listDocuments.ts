/**
 * The single-page list queries with which the sync engine fetches a store on demand, keyed by
 * constant (`GET_SUBJECTS`). Screens' own list and detail queries come with their features.
 */
import type { DocumentNode } from 'graphql';
import { listDocument } from './documentBuilders';
import { LIST_SELECTIONS } from '@qen/contract';

const PAGE = ['total', 'page', 'limit'] as const;

/** [constant, operation, root field, input type, input required, store, page fields]. */
type ListRow = readonly [string, string, string, string, boolean, string, readonly string[]];

const LIST_ROWS: readonly ListRow[] = [
  ['GET_ATTENDANCE', 'GetAttendance', 'attendance', 'AttendanceQueryInput', true, 'attendance', PAGE],
  ['GET_AWARDS', 'GetAwards', 'awards', 'AwardQueryInput', true, 'awards', PAGE],
  [
    'GET_AWARD_ASSIGNMENTS',
    'GetAwardAssignments',
    'awardAssignments',
    'AwardAssignmentQueryInput',
    true,
    'award_assignments',
    PAGE,
  ],
  ['GET_CASSES', 'GetCasses', 'casses', 'CassQueryInput', false, 'cass', PAGE],
  ['GET_CLASSES', 'GetClasses', 'classes', 'ClassQueryInput', true, 'classes', PAGE],
  ['GET_CLASS_SECTIONS', 'GetClassSections', 'classSections', 'ClassSectionQueryInput', true, 'class_sections', PAGE],
  ['GET_CLUBS', 'GetClubs', 'clubs', 'ClubQueryInput', true, 'clubs', [...PAGE, 'hasMore']],
  [
    'GET_DISCIPLINARY_RECORDS',
    'GetDisciplinaryRecords',
    'disciplinaryRecords',
    'DisciplinaryRecordQueryInput',
    true,
    'disciplinary_records',
    PAGE,
  ],
  [
    'GET_EQUIPMENT_UNITS',
    'GetEquipmentUnits',
    'equipmentUnits',
    'EquipmentUnitQueryInput',
    true,
    'equipment_units',
    PAGE,
  ],
  ['GET_EVENTS', 'GetEvents', 'events', 'EventQueryInput', true, 'events', PAGE],
  ['GET_EXAMS', 'GetExams', 'exams', 'ExamQueryInput', true, 'exams', ['limit', 'page', 'total']],
  ['GET_EXAM_TYPES', 'GetExamTypes', 'examTypes', 'ExamTypeQueryInput', false, 'exam_types', PAGE],
  // The server names this operation after its root field.
  ['GET_FACILITIES', 'facilities', 'facilities', 'FacilityQueryInput', true, 'facilities', PAGE],
  ['GET_QUESTIONS', 'GetQuestions', 'questions', 'QuestionQueryInput', true, 'questions', PAGE],
  ['GET_SESSIONS', 'GetSessions', 'sessions', 'SessionQueryInput', false, 'sessions', PAGE],
  ['GET_STUDENTS', 'GetStudents', 'students', 'StudentQueryInput', true, 'students', PAGE],
  ['GET_SUBJECTS', 'GetSubjects', 'subjects', 'SubjectQueryInput', true, 'subjects', PAGE],
  ['GET_TEACHERS', 'GetTeachers', 'teachers', 'TeacherQueryInput', true, 'teachers', PAGE],
  [
    'GET_TEACHER_AVAILABILITIES',
    'GetTeacherAvailabilities',
    'teacherAvailabilities',
    'TeacherQueryInput',
    true,
    'teacher_availability',
    PAGE,
  ],
  ['GET_TERMS', 'GetTerms', 'terms', 'TermQueryInput', false, 'terms', PAGE],
  ['GET_VOTE_SESSIONS', 'GetVoteSessions', 'voteSessions', 'VoteSessionQueryInput', true, 'vote_sessions', PAGE],
  ['GET_WEEKLY_REPORTS', 'GetWeeklyReports', 'weeklyReports', 'WeeklyReportQueryInput', true, 'weekly_reports', PAGE],
];

export interface ListOperationInfo {
  key: string;
  operation: string;
  rootField: string;
  store: string;
}

export const LIST_OPERATIONS: readonly ListOperationInfo[] = LIST_ROWS.map(
  ([key, operation, rootField, , , store]) => ({
    key,
    operation,
    rootField,
    store,
  }),
);

export const LIST_DOCUMENTS: Readonly<Record<string, DocumentNode>> = Object.fromEntries(
  LIST_ROWS.map(([key, operation, rootField, inputType, required, store, pageFields]) => [
    key,
    listDocument({ operation, rootField, inputType, required, selection: LIST_SELECTIONS[store], pageFields }),
  ]),
);

export const {
  GET_ATTENDANCE,
  GET_AWARDS,
  GET_AWARD_ASSIGNMENTS,
  GET_CASSES,
  GET_CLASSES,
  GET_CLASS_SECTIONS,
  GET_CLUBS,
  GET_DISCIPLINARY_RECORDS,
  GET_EQUIPMENT_UNITS,
  GET_EVENTS,
  GET_EXAMS,
  GET_EXAM_TYPES,
  GET_FACILITIES,
  GET_QUESTIONS,
  GET_SESSIONS,
  GET_STUDENTS,
  GET_SUBJECTS,
  GET_TEACHERS,
  GET_TEACHER_AVAILABILITIES,
  GET_TERMS,
  GET_VOTE_SESSIONS,
  GET_WEEKLY_REPORTS,
} = LIST_DOCUMENTS;

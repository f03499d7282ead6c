/** Synced stores: the school's structure: sessions, terms, classes, subjects, teachers' availability and timetables. */
import type { StoreDescription } from './storeDescription.js';

export const STRUCTURE_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  {
    name: 'teacher_availability',
    type: 'TeacherAvailability',
    sealedFor: ['admin', 'teacher'],
    fields: {
      availability: { kind: 'json', column: 'availability' },
      fixedSchedules: 'json',
      temporarySchedules: 'json',
      timesWindows: 'json',
    },
    selection:
      'teacher {id}, basedOn {id}, _deleted, deletedAt, id, updatedAt, availability {day, availablePeriods}, timesRestricted, timesWindows {day, start, end}, fixedSchedules {scheduledBy, day, event, facility {id}, note, period, subject {id}, class {id}, sourceTimetable {id}, timeEnd, timeStart, type}, temporarySchedules {timeStart, timeEnd, event, note, schedulingDate, validUntil}',
    listSelection:
      'id, teacherId, teacher {id, firstName, lastName}, school {id}, basedOn {id}, availability {id, day, availablePeriods}, fixedSchedules {id, day, event, note, period, timeStart, timeEnd, type, class {id}, facility {id}, subject {id}}, temporarySchedules {id, timeStart, timeEnd, event, note, schedulingDate, validUntil}, createdAt, updatedAt, _deleted, deletedAt',
    admin: {
      place: 90,
      pull: 'TeacherAvailability',
      push: 'TeacherAvailability',
      list: ['GET_TEACHER_AVAILABILITIES', 'teacherAvailabilities'],
    },
    teacher: {
      place: 100,
      pull: 'TeacherTeacherAvailability',
      push: 'TeacherTeacherAvailability',
      list: ['GET_TEACHER_AVAILABILITIES', 'teacherAvailabilities'],
      selection: { without: ['fixedSchedules.class', 'fixedSchedules.sourceTimetable'] },
    },
  },
  {
    name: 'classes',
    type: 'Class',
    sealedFor: ['admin'],
    fields: { sections: { kind: 'json', column: 'section_ids' } },
    required: ['id'],
    pullRequired: ['id'],
    selection: '_deleted, deletedAt, id, updatedAt, school {id}, name, category, status, classNum, year',
    listSelection:
      'id, name, category, classNum, year, sections {id, section}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 100, pull: 'Class', push: 'Class', list: ['GET_CLASSES', 'classes'] },
    teacher: { place: 70, pull: 'TeacherClass', list: ['GET_CLASSES', 'classes'] },
  },
  {
    name: 'class_sections',
    type: 'ClassSection',
    sealedFor: ['admin', 'teacher'],
    fields: {
      teachers: { kind: 'json', column: 'teacher_ids' },
      studentIds: 'json',
      assignments: { kind: 'json', column: 'assignment_ids' },
      attendances: { kind: 'json', column: 'attendance_ids' },
      dailyReports: { kind: 'json', column: 'daily_report_ids' },
      timetables: { kind: 'json', column: 'timetable_ids' },
      classTeacher: { kind: 'reference', column: 'class_teacher_id' },
    },
    required: ['id', 'classId'],
    pullRequired: ['id', 'classId'],
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, class {id}, section, department, classTeacher {id}, roomFacility {id}',
    listSelection:
      'id, section, department, noOfStudents, class {id, name}, classTeacher {id, firstName, lastName}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 110, pull: 'ClassSection', push: 'ClassSection', list: ['GET_CLASS_SECTIONS', 'classSections'] },
    teacher: { place: 80, pull: 'TeacherClassSection', list: ['GET_CLASS_SECTIONS', 'classSections'] },
  },
  {
    name: 'sessions',
    type: 'Session',
    fields: { terms: { kind: 'json', column: 'term_ids', whole: true }, attachments: 'json' },
    required: ['id'],
    pullRequired: ['id'],
    selection:
      'school {id}, _deleted, deletedAt, id, updatedAt, year, currentTerm, description, isActive, attachments, terms {id}',
    listSelection:
      'currentTerm, description, id, isActive, noOfTerms, terms {id, name, start, end, holidays {endDate, id, startDate, title}, cass {id, name, percentage, dueDate}}, year, schoolId',
    admin: { place: 40, pull: 'Session', push: 'Session', list: ['GET_SESSIONS', 'sessions'] },
    teacher: { place: 30, pull: 'TeacherSession', list: ['GET_SESSIONS', 'sessions'] },
  },
  {
    name: 'terms',
    type: 'Term',
    fields: { holidayIds: 'json', cass: { kind: 'json', column: 'cass_ids' } },
    required: ['id', 'sessionId'],
    pullRequired: ['id', 'sessionId'],
    selection: '_deleted, deletedAt, id, updatedAt, name, start, end, cass {id, name, percentage}, session {id}',
    listSelection:
      'id, name, start, end, session {id, year}, school {id}, cass {id, name, percentage}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 50, pull: 'Term', push: 'Term', list: ['GET_TERMS', 'terms'] },
    teacher: { place: 40, pull: 'TeacherTerm', list: ['GET_TERMS', 'terms'] },
  },
  {
    name: 'cass',
    type: 'Cass',
    label: 'Continuous assessment',
    selection: '_deleted, deletedAt, id, updatedAt, name, percentage, dueDate, term {id}',
    listSelection: 'id, name, percentage, term {id, name}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 60, pull: 'Cass', push: 'Cass', list: ['GET_CASSES', 'casses'] },
    teacher: { place: 50, pull: 'TeacherCass', list: ['GET_CASSES', 'casses'] },
  },
  {
    name: 'subjects',
    type: 'Subject',
    fields: { subjectAssignments: { kind: 'json', column: 'subject_assignment_ids' } },
    required: ['id'],
    pullRequired: ['id'],
    selection: '_deleted, deletedAt, id, updatedAt, name, type, school {id}, subjectAssignments {id}, category',
    listSelection: 'name, id, type, category, school {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 20, pull: 'Subject', push: 'Subject', list: ['GET_SUBJECTS', 'subjects'] },
    teacher: { place: 60, pull: 'TeacherSubject', list: ['GET_SUBJECTS', 'subjects'] },
  },
  {
    name: 'subject_assignments',
    type: 'SubjectAssignment',
    fields: { classes: 'json' },
    selection: '_deleted, deletedAt, id, updatedAt, school {id}, subject {id}, teacher {id}, classes, createdAt',
    admin: { place: 30, pull: 'SubjectAssignment', push: 'SubjectAssignment' },
    teacher: { place: 90, pull: 'TeacherSubjectAssignment' },
  },
  {
    name: 'timetable_constraints',
    type: 'TimetableConstraint',
    label: 'Timetable periods',
    fields: { constraints: 'json' },
    versioned: true,
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, category, version, constraints {day, periods {events {event, note, facility {id}, subject {id}, teacher {id}}, fixed, locked, name, number, timeEnd, timeStart}}',
    admin: { place: 190, pull: 'TimetableConstraint', push: 'TimetableConstraint' },
    teacher: { place: 310, pull: 'TeacherTimetableConstraint' },
  },
  {
    name: 'timetables',
    type: 'Timetable',
    fields: { constraints: { kind: 'json', column: 'schedule' } },
    versioned: true,
    teacherScoped: 9,
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, class {id}, constraints {day, periods {events {event, note, facility {id}, subject {id}, teacher {id}}, fixed, locked, name, number, timeEnd, timeStart}}, status, syncStatus, version',
    admin: { place: 540, pull: 'Timetable', push: 'Timetable' },
    teacher: { place: 300, pull: 'TeacherTimetable', push: 'TeacherTimetable' },
  },
];

/** Synced stores: assignments, lesson notes and summaries, key points, the scheme of work and teaching aids. */
import type { StoreDescription } from './storeDescription.js';

export const TEACHING_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  // Questions, marks and submissions carry ids of their own but are kept whole, as the screens show them. A
  // teacher never receives assignment tombstones.
  {
    name: 'assignments',
    type: 'Assignment',
    sealedFor: ['teacher'],
    fields: {
      instructions: { kind: 'json', sealed: true },
      questions: { kind: 'json', whole: true, sealed: true },
      resources: { kind: 'json', sealed: true },
      gradeEntries: { kind: 'json', whole: true },
      submissions: { kind: 'json', whole: true },
      class: { kind: 'reference', column: 'class_id' },
    },
    required: ['id', 'classId'],
    pullRequired: ['id', 'classId'],
    teacherScoped: 8,
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, class {id}, subject {id}, term {id}, teacher {id}, title, description, instructions, allowLateSubmissions, allowResponses, questions {id, question, questionType, difficulty, options {option, image}, answer, explanation, points, image, video, section, topic}, resources {name, url, mimeType, size}, assignmentType, status, opensAt, dueDate, totalPoints, isGraded, weekNumber, submissionCount, gradedCount, averageScore, isOverdue',
    admin: { place: 160, pull: 'Assignment', push: 'Assignment' },
    teacher: {
      place: 120,
      pull: 'TeacherAssignment',
      push: 'TeacherAssignment',
      selection: { without: ['_deleted', 'deletedAt'] },
    },
  },
  // The administrator's flags are kept whole (comment, time, resolved), not as a list of their ids. The
  // administrator reads the teachers' notes whole and never writes them.
  {
    name: 'lesson_notes',
    type: 'LessonNote',
    fields: { flags: { kind: 'json', whole: true }, attachment: 'json' },
    pullRequired: ['id', 'teacherId', 'classSectionId'],
    admin: { place: 590, pull: 'AdminLessonNote', whole: true },
    teacher: {
      place: 140,
      pull: 'TeacherLessonNote',
      push: 'TeacherLessonNote',
      selection:
        'id, weekNumber, content, attachment {url, fileName, kind}, hasOpenFlag, flags {id, comment, flaggedBy, flaggedAt, resolved}, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}',
    },
  },
  // Teacher-written: the administrator reads them whole and never writes them.
  {
    name: 'lesson_summaries',
    type: 'LessonSummary',
    pullRequired: ['id', 'teacherId', 'classSectionId'],
    admin: { place: 600, pull: 'AdminLessonSummary', whole: true },
    teacher: {
      place: 150,
      pull: 'TeacherLessonSummary',
      push: 'TeacherLessonSummary',
      selection:
        'id, weekNumber, content, source, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}',
    },
  },
  // Teacher-written: the administrator reads them whole and never writes them.
  {
    name: 'lesson_key_points',
    type: 'LessonKeyPoints',
    label: 'Key points',
    fields: { keyPoints: 'json' },
    pullRequired: ['id', 'teacherId', 'classSectionId'],
    admin: { place: 610, pull: 'AdminLessonKeyPoints', whole: true },
    teacher: {
      place: 160,
      pull: 'TeacherLessonKeyPoints',
      push: 'TeacherLessonKeyPoints',
      selection:
        'id, weekNumber, keyPoints {front, back, order}, source, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}',
    },
  },
  // Teacher-written: the administrator reads them whole and never writes them.
  {
    name: 'scheme_of_work_weeks',
    type: 'SchemeOfWorkWeek',
    label: 'Scheme of work',
    fields: { topics: 'json', resources: 'json', lockedBy: 'json', lastEditedBy: 'json' },
    pullRequired: ['id', 'schemeOfWorkId'],
    versioned: true,
    merge: 'VERSION_AWARE',
    admin: { place: 620, pull: 'AdminSchemeOfWorkWeek', whole: true },
    teacher: { place: 130, pull: 'TeacherSchemeOfWorkWeek', push: 'TeacherSchemeOfWorkWeek', whole: true },
  },
  {
    name: 'teaching_aids',
    type: 'TeachingAid',
    fields: {
      tags: 'json',
      classIds: 'json',
      fileUrl: { kind: 'text', column: 'url' },
      gradeLevel: { kind: 'text', column: 'class_level' },
      uploadedBy: { kind: 'reference', column: 'teacher_id' },
    },
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, subject {id}, uploadedBy {id}, title, description, type, gradeLevel, fileUrl, dateUploaded, isPublic, tags',
    admin: { place: 530, pull: 'TeachingAid', push: 'TeachingAid' },
    teacher: { place: 280, pull: 'TeacherTeachingAid', push: 'TeacherTeachingAid', selection: { adding: 'createdAt' } },
  },
];

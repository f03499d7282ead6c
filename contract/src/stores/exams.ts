/** Synced stores: exams, their papers and questions, exam sessions and access codes. */
import type { StoreDescription } from './storeDescription.js';

export const EXAMS_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  {
    name: 'exams',
    type: 'Exam',
    sealedFor: ['admin'],
    fields: {
      types: { kind: 'json', column: 'type_ids' },
      settings: 'json',
      event: { kind: 'reference', column: 'event_id' },
    },
    required: ['id'],
    pullRequired: ['id', 'name'],
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, session {id}, term {id}, cass {id}, name, acceptResponses, instructions, isFinalized, examCategory, targetClass, school {id}, event {id}, types {id}, settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {allowedClasses {id}, allowedStudents {id}, excludedStudents {id}, maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, resultReleaseDate, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}',
    listSelection:
      'acceptResponses, cass {name, id}, event {startDate, endDate, startTime, endTime, title}, id, instructions, isFinalized, settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}, name, totalQuestions, term {id, name}, session {id, year}, school {id}, types {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 130, pull: 'Exam', push: 'Exam', list: ['GET_EXAMS', 'exams'] },
    teacher: { place: 190, pull: 'TeacherExam', list: ['GET_EXAMS', 'exams'], selection: { without: ['createdAt'] } },
  },
  // A set's sections and comments are its own content, not references to other records.
  {
    name: 'questions',
    type: 'Question',
    sealedFor: ['admin', 'teacher'],
    fields: {
      options: 'json',
      tags: 'json',
      sections: { kind: 'json', whole: true },
      stats: 'json',
      comments: { kind: 'json', whole: true },
      grades: { kind: 'json', column: 'grade_ids' },
      createdBy: 'json',
    },
    selection:
      'name, hasOpenFlags, createdBy, school {id}, _deleted, deletedAt, classNum, comments {comment, date}, createdAt, exam {id}, examType {id}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, passageImage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video, hasOpenFlag, flags {id, context, comment, flaggedAt, resolved}}}, stats, status, subject {id}, teacher {id}, totalPoints, totalQuestions, updatedAt',
    listSelection:
      'classNum, comments {comment, date}, createdAt, exam {id, name, cass {id, name}, session {year}}, examType {id, type}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, passageImage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video, hasOpenFlag, flags {id, context, comment, flaggedAt, resolved}}}, stats, status, subject {id, name}, teacher {id, firstName, lastName}, totalPoints, totalQuestions, updatedAt, _deleted, deletedAt',
    admin: { place: 150, pull: 'Question', push: 'Question', list: ['GET_QUESTIONS', 'questions'] },
    teacher: { place: 110, pull: 'TeacherQuestion', push: 'TeacherQuestion', list: ['GET_QUESTIONS', 'questions'] },
  },
  {
    name: 'exam_types',
    type: 'ExamType',
    label: 'Exam papers',
    sealedFor: ['admin'],
    fields: {
      questions: { kind: 'json', column: 'question_ids' },
      invigilators: { kind: 'json', column: 'invigilator_ids' },
      settings: 'json',
      studentOverrides: 'json',
      event: { kind: 'reference', column: 'event_id' },
    },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, exam {id}, event {id}, type, isActive, timeAllowed, questions {id}, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, studentOverrides {extraTime, attemptLimit, allowAccess, student {id}}, invigilators {id, firstName, lastName}',
    listSelection:
      'createdAt, exam {id}, event {startDate, endDate, startTime, endTime}, id, invigilators {id, firstName, lastName}, isActive, questions {id, subject {id, name}}, school {id}, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, studentOverrides {id, extraTime, attemptLimit, allowAccess}, timeAllowed, type, updatedAt, _deleted, deletedAt',
    admin: { place: 140, pull: 'ExamType', push: 'ExamType', list: ['GET_EXAM_TYPES', 'examTypes'] },
    teacher: {
      place: 200,
      pull: 'TeacherExamType',
      list: ['GET_EXAM_TYPES', 'examTypes'],
      selection: { without: ['createdAt'], replace: { invigilators: 'id' } },
    },
  },
  // The teacher's operations complete the server contract; the page does not sync it for a teacher.
  {
    name: 'student_exam_sessions',
    type: 'StudentExamSession',
    fields: { responses: 'json', lastTarget: 'json' },
    pullRequired: ['id', 'studentId', 'examId', 'examTypeId'],
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, exam {id}, examType {id}, status, startedAt, submittedAt, pausedAt, timeAllowedSecs, timeUsedSecs, timeTaken, extraTimeSecs, questionsAnswered, totalQuestions, violations, attemptNumber, responses {subjectId, sectionId, id, answer}, lastTarget {subject, section, question}',
    admin: { place: 170, pull: 'StudentExamSession', push: 'StudentExamSession' },
    teacher: { place: 330, pull: 'TeacherStudentExamSession', push: 'TeacherStudentExamSession', serverOnly: true },
  },
  {
    name: 'exam_access_codes',
    type: 'ExamAccessCode',
    fields: { redemptions: 'json' },
    pullRequired: ['id', 'examTypeId', 'schoolId'],
    selection:
      '_deleted, deletedAt, id, updatedAt, code, exam {id}, examType {id}, school {id}, maxUses, usesCount, isActive, expiresAt, createdBy {id}, redemptions {student {id}, redeemedAt}',
    admin: { place: 180, pull: 'ExamAccessCode', push: 'ExamAccessCode' },
  },
];

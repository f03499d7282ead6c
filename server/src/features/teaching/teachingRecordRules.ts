import type { PushRule } from '../../sync/pushRules.js';

/**
 * Teaching aids: a teacher's aid is the one they uploaded (`uploadedBy`), so a teacher changes or
 * deletes only their own and every aid they add is theirs; its subject must be the school's.
 */
export const TEACHING_AID_PUSH_RULE: PushRule = {
  owner: 'uploadedBy',
  refs: { subject: 'subjects' },
  fields: {
    teacher: {
      writable: [
        'title',
        'description',
        'type',
        'gradeLevel',
        'fileUrl',
        'dateUploaded',
        'isPublic',
        'tags',
        'subject',
        'subjectId',
      ],
    },
  },
};

/** A teacher's daily report of a class: theirs alone to change or delete; class and teacher the school's. */
export const DAILY_REPORT_PUSH_RULE: PushRule = {
  owner: 'teacher',
  refs: { class: 'class_sections', teacher: 'teachers' },
  fields: { teacher: { writable: ['date', 'class', 'classId', 'academicProgress'] } },
};

/** The teacher's pull and push documents, keyed by constant (`GET_TEACHER_SUBJECT_CHANGES`, `SYNC_TEACHER_QUESTION`). */
import { teacherPullSelection } from '@qen/contract';
import { buildSyncDocumentSet } from './syncDocumentSet';
import { TEACHER_SYNC_ROWS } from '@qen/contract';

export const teacherSyncDocumentSet = buildSyncDocumentSet(TEACHER_SYNC_ROWS, teacherPullSelection);

export const TEACHER_SYNC_DOCUMENTS = teacherSyncDocumentSet.documents;

/** Reading an exam page's text and date fields, and saving the exam record. */
import type { Context } from '../../graphql/context.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';

export const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
export const readable = (value: unknown): value is string =>
  typeof value === 'string' && value.trim() !== '' && !Number.isNaN(Date.parse(value));

export function saveExam(ctx: Context, exam: StoredRecord, data: Record<string, unknown>): StoredRecord {
  return saveDocument(ctx.services, { collection: 'exams', schoolId: exam.schoolId!, id: exam.id, data });
}

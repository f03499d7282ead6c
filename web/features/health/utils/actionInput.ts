/** What a change of a health report action sends. */
import type { HealthReportActionInput } from '../api/healthOperations';
import type { HealthReportAction } from '../types';

/**
 * The id, the trimmed title and the owner, and the due date only when another day was chosen
 * (given as noon UTC of that day).
 */
export function changedActionInput(
  action: Pick<HealthReportAction, 'id' | 'dueAt'>,
  form: { title: string; ownerId: string; due: string | null },
): HealthReportActionInput {
  const input: HealthReportActionInput = { id: action.id, title: form.title.trim(), ownerId: form.ownerId };
  if (form.due && form.due.slice(0, 10) !== action.dueAt.slice(0, 10)) input.dueAt = form.due;
  return input;
}

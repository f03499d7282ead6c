/** Functions the compact kit's screens share. */
import { useCallback, useState } from 'react';
import { enqueueDownload } from '@/core/ui/downloads/downloadManager';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { errorText } from '@/core/data/errors';

export { useNotify };

/** An answer of a GraphQL operation as the client resolves it. */
export interface OperationAnswer<T> {
  data?: T | null;
  errors?: ReadonlyArray<{ message: string }>;
}

/** What a run resolved to or threw, as the answer readers below take it. */
interface RunOutcome {
  error?: unknown;
  errors?: ReadonlyArray<{ message?: string }> | null;
}

/** The message of a failed run: the error's own, else the first of the server's that has words. */
export function failureMessage(answer: RunOutcome): string | undefined {
  if (answer.error) return errorText(answer.error, String(answer.error));
  for (const entry of answer.errors ?? []) {
    const text = errorText(entry, '');
    if (text) return text;
  }
  return undefined;
}

/** The words of a failure the server refused without any, where a step's failure names its reason. */
export const NO_REASON = 'the server gave no reason';

/**
 * Why a run failed, or undefined when it went through. Any error fails it, the server's included
 * when the answer carries data beside them; one without words reads `fallback`, so a refusal is
 * never told as a success.
 */
export function answerFailure(answer: RunOutcome, fallback: string): string | undefined {
  if (!answer.error && !answer.errors?.length) return undefined;
  return failureMessage(answer) || fallback;
}

/**
 * Runs a mutation with notices: the error notice on failure (result nothing),
 * the success notice when given, and the data (or {}) on success.
 */
export function useRunMutation() {
  const notify = useNotify();
  return useCallback(
    async <T>(
      promise: Promise<OperationAnswer<T>>,
      successMessage?: string,
      failureFallback = 'Something went wrong.',
    ): Promise<T | Record<string, never> | undefined> => {
      let answer: OperationAnswer<T> & { error?: unknown };
      try {
        answer = (await promise) ?? {};
      } catch (error) {
        answer = { error: error ?? new Error('The request failed.') };
      }
      const failure = answerFailure(answer, failureFallback);
      if (failure) {
        notify('error', failure);
        return undefined;
      }
      if (successMessage) notify('success', successMessage);
      return answer.data ?? {};
    },
    [notify],
  );
}

/**
 * The save button of a kit dialog: runs the mutation as `useRunMutation` does with its success
 * message, then closes the dialog and calls `onSaved` (the list is fetched again); a failure leaves
 * the dialog open with the server's message shown.
 */
export function useDialogSave(onClose: () => void, onSaved: () => unknown) {
  const run = useRunMutation();
  const [saving, setSaving] = useState(false);
  const save = async <T>(promise: Promise<OperationAnswer<T>>, successMessage: string) => {
    setSaving(true);
    const done = await run(promise, successMessage);
    setSaving(false);
    if (!done) return;
    onClose();
    onSaved();
  };
  return { saving, save };
}

/** A dialog's form: its values and a setter of one field. */
export function useKitForm<F extends object>(initial: () => F) {
  const [form, setForm] = useState(initial);
  const set = useCallback(<K extends keyof F>(field: K, value: F[K]) => setForm((f) => ({ ...f, [field]: value })), []);
  return [form, set] as const;
}

const DATE_ONLY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });
const DATE_TIME = new Intl.DateTimeFormat('en-GB', { dateStyle: 'medium', timeStyle: 'short' });

/** "05 Mar 2025", or with time "5 Mar 2025, 14:30"; empty for no date or an unreadable one. */
export function formatDate(value: string | number | Date | null | undefined, withTime = false): string {
  if (value === null || value === undefined || value === '') return '';
  const date = value instanceof Date ? value : new Date(value);
  if (Number.isNaN(date.getTime())) return '';
  return (withTime ? DATE_TIME : DATE_ONLY).format(date);
}

const two = (n: number) => String(n).padStart(2, '0');

/** The local date and time as YYYY-MM-DDTHH:mm, for date-and-time fields; now when no value. */
export function toDateTimeLocal(value?: string | number | Date | null): string {
  const date = value === undefined || value === null || value === '' ? new Date() : new Date(value);
  if (Number.isNaN(date.getTime())) return '';
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}T${two(date.getHours())}:${two(date.getMinutes())}`;
}

/** FULL_TIME → "Full time"; empty for no value. */
export function humanizeEnum(value: string | null | undefined): string {
  if (!value) return '';
  const text = String(value);
  return text.charAt(0) + text.slice(1).toLowerCase().replace(/_/g, ' ');
}

/** Characters no file system takes in a name, besides the folder separators. */
const NAME_UNSAFE = new Set(['<', '>', ':', '"', '|', '?', '*']);

/**
 * A file name from the server reduced to a plain base name ending ".pdf": the last part of any
 * path, without control characters, characters no file system accepts, runs of dots or leading
 * and trailing dots and blanks; "document.pdf" when nothing is left.
 */
export function safePdfFileName(name: unknown): string {
  const base = (typeof name === 'string' ? name : '').split(/[\\/]/).pop() ?? '';
  const kept = [...base]
    .filter((ch) => ch.charCodeAt(0) >= 0x20 && ch.charCodeAt(0) !== 0x7f)
    .map((ch) => (NAME_UNSAFE.has(ch) ? '_' : ch))
    .join('')
    .replace(/\.{2,}/g, '.')
    .replace(/^[.\s]+|[.\s]+$/g, '');
  const stem = kept.replace(/\.pdf$/i, '').replace(/[.\s]+$/, '');
  return `${stem || 'document'}.pdf`;
}

/**
 * Saves a PDF given as Base64 through the download centre (the save dialog, a row with its
 * outcome, the desktop notice) under `fileName` reduced to a safe base name: the name comes from
 * the server and is only a suggestion. Returns the item's id; throws on text that is not Base64.
 */
export function downloadBase64Pdf(base64: string, fileName: string): string {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return enqueueDownload({ blob: new Blob([bytes], { type: 'application/pdf' }), fileName: safePdfFileName(fileName) });
}

/** A count typed in a number field: a whole number of at least 1, and 1 when the field gives no number or 0. */
export function countOrOne(text: string): number {
  const count = Math.trunc(Number(text));
  return Number.isFinite(count) && count >= 1 ? count : 1;
}

/** Asks before a delete; the confirm button reads "Delete" unless another label is given. */
export function confirmDelete(message: string, confirmLabel = 'Delete'): Promise<boolean> {
  return confirmDialog(message, { confirmLabel });
}

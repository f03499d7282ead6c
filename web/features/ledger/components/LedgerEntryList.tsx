import { useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import type { LedgerEvent, LedgerLink } from '../api/ledgerOperations';
import { exportLedgerPdf, PDF_FAILED } from '../utils/exportLedgerPdf';
import { ledgerPdfFileName } from '../utils/ledgerText';
import { LedgerEntry } from './LedgerEntry';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

export interface LedgerEntryListProps {
  title?: string | null;
  entries: readonly LedgerEvent[];
  loading: boolean;
  error?: string | null;
  onLink?: (link: LedgerLink) => void;
}

export const NOTHING_RECORDED =
  'Nothing recorded for this yet. The ledger starts from the day it was switched on, so older changes are not in it.';

/** The school's name as the signed-in school's record holds it. */
export function useSchoolName(): string | null {
  const school = useAppSelector((state) => state.school.school) as { name?: string | null } | null;
  return school?.name ?? null;
}

/** The body of the history windows: the entries of one record or student, and their PDF. */
export function LedgerEntryList({ title, entries, loading, error, onLink }: LedgerEntryListProps) {
  const schoolName = useSchoolName();
  const notify = useNotify();
  const [saving, setSaving] = useState(false);
  if (error) return <p className={kitStyles.error}>{error}</p>;
  if (loading) return <p className={kitStyles.hint}>Loading…</p>;
  if (entries.length === 0) return <EmptyState>{NOTHING_RECORDED}</EmptyState>;
  const save = async () => {
    setSaving(true);
    try {
      await exportLedgerPdf({
        schoolName,
        title: title || 'History',
        note: null,
        entries,
        fileName: ledgerPdfFileName(title),
      });
    } catch {
      notify('error', PDF_FAILED);
    } finally {
      setSaving(false);
    }
  };
  return (
    <div>
      <KitButton kind="ghost" disabled={saving} onClick={() => void save()}>
        Save as PDF
      </KitButton>
      {entries.map((event) => (
        <LedgerEntry key={event.id} event={event} onLink={onLink} />
      ))}
    </div>
  );
}

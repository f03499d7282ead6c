import { useState } from 'react';
import { KitButton, KitField, KitInput, KitTextArea } from '@/core/ui/compact/kit';
import { StudentSearchPicker } from '@/features/people';
import type { ScholarshipAnswer } from '../hooks/useScholarships';
import {
  SCHOLARSHIP_TYPES,
  scholarshipForm,
  scholarshipInput,
  type Scholarship,
  type ScholarshipForm,
} from '../utils/scholarships';
import { FinanceChips } from './FinanceChips';
import { FinanceModal } from './FinanceModal';

export interface ScholarshipDialogProps {
  title: string;
  /** The scholarship being edited, or null to award a new one. */
  initial: Scholarship | null;
  onClose: () => void;
  onSubmit: (input: Record<string, unknown>) => Promise<ScholarshipAnswer>;
  submitting: boolean;
  submitLabel: string;
}

const TYPE_CHIPS = SCHOLARSHIP_TYPES.map((t) => [t, t === 'FULL' ? 'Full' : 'Partial'] as const);

/** The award or edit window; a refusal's message stays in it, success closes it. */
export function ScholarshipDialog({
  title,
  initial,
  onClose,
  onSubmit,
  submitting,
  submitLabel,
}: ScholarshipDialogProps) {
  const [form, setForm] = useState<ScholarshipForm>(() => scholarshipForm(initial));
  const [error, setError] = useState('');
  const set = <K extends keyof ScholarshipForm>(field: K, value: ScholarshipForm[K]) =>
    setForm((f) => ({ ...f, [field]: value }));

  const submit = async () => {
    const checked = scholarshipInput(form, initial?.id ?? null);
    if ('message' in checked) return setError(checked.message);
    setError('');
    const answer = await onSubmit(checked.input);
    if (answer.ok) onClose();
    else setError(answer.message);
  };

  return (
    <FinanceModal
      title={title}
      onClose={onClose}
      error={error}
      footer={
        <KitButton disabled={submitting} onClick={() => void submit()}>
          {submitting ? 'Saving…' : submitLabel}
        </KitButton>
      }
    >
      {!initial && <StudentSearchPicker value={form.student} onChange={(student) => set('student', student)} />}
      <KitField label="Scholarship Name">
        <KitInput
          placeholder="e.g. Merit Scholarship"
          value={form.name}
          onChange={(e) => set('name', e.target.value)}
        />
      </KitField>
      <FinanceChips
        label="Type"
        values={TYPE_CHIPS}
        chosen={form.type}
        onChoose={(type) => set('type', type as ScholarshipForm['type'])}
      />
      <KitField label="Amount">
        <KitInput
          type="number"
          min={0}
          step={0.01}
          placeholder="0.00"
          value={form.amount}
          onChange={(e) => set('amount', e.target.value)}
        />
      </KitField>
      <KitField label="Sponsor (optional)">
        <KitInput
          placeholder="e.g. Alumni Association"
          value={form.sponsor}
          onChange={(e) => set('sponsor', e.target.value)}
        />
      </KitField>
      <KitField label="Eligibility Criteria (optional)">
        <KitTextArea value={form.eligibilityCriteria} onChange={(e) => set('eligibilityCriteria', e.target.value)} />
      </KitField>
      <KitField label="Description (optional)">
        <KitTextArea value={form.description} onChange={(e) => set('description', e.target.value)} />
      </KitField>
      <KitField label="Awarded Date">
        <KitInput type="date" value={form.awardedDate} onChange={(e) => set('awardedDate', e.target.value)} />
      </KitField>
      <KitField label="Expiration Date (optional)">
        <KitInput type="date" value={form.expirationDate} onChange={(e) => set('expirationDate', e.target.value)} />
      </KitField>
    </FinanceModal>
  );
}

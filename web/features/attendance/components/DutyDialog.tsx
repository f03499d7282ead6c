import { useMutation } from '@apollo/client';
import { DUTY_TYPES } from '@qen/contract';
import { errorText } from '@/core/data/errors';
import { useState } from 'react';
import { formatPersonName } from '@/core/format/personName';
import {
  KitButton,
  KitField,
  KitInput,
  KitSelect,
  KitTabs,
  KitTextArea,
  kitStyles,
  KitDialog,
} from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { DUTY_PERMISSION_OPTIONS } from '@/features/people';
import { CREATE_DUTY_ASSIGNMENT, CREATE_STAFF_DUTY } from '../api/staffDuties';
import {
  canSendDuty,
  DUTY_PROOF_OPTIONS,
  DUTY_WEEKDAYS,
  dutyInput,
  dutyTypeLabel,
  emptyDutyForm,
  needsSupervisor,
  staffChoiceLabel,
  weekdayLabel,
  type DutyForm,
} from '../utils/staffDuties';

type Rec = Record<string, any>;

const toggled = (list: readonly string[], value: string) =>
  list.includes(value) ? list.filter((v) => v !== value) : [...list, value];

function Check({
  label,
  hint,
  checked,
  onChange,
}: {
  label: string;
  hint?: string;
  checked: boolean;
  onChange: () => void;
}) {
  return (
    <label>
      <input type="checkbox" checked={checked} onChange={onChange} /> {label}
      {hint && <small className={kitStyles.hint}> {hint}</small>}
    </label>
  );
}

export interface DutyDialogProps {
  schoolId: string;
  staff: readonly Rec[];
  onClose: () => void;
  onSaved: () => void;
}

/** "Assign Duty": a one-off duty on a date, or a weekly duty on chosen weekdays between two dates. */
export function DutyDialog({ schoolId, staff, onClose, onSaved }: DutyDialogProps) {
  const notify = useNotify();
  const [form, setForm] = useState<DutyForm>(emptyDutyForm);
  const [sending, setSending] = useState(false);
  const [createOnce] = useMutation(CREATE_STAFF_DUTY);
  const [createWeekly] = useMutation(CREATE_DUTY_ASSIGNMENT);
  const set = (patch: Partial<DutyForm>) => setForm((f) => ({ ...f, ...patch }));
  const weekly = form.kind === 'weekly';

  const send = async () => {
    setSending(true);
    try {
      const input = dutyInput(form, schoolId);
      if (weekly) await createWeekly({ variables: { input } });
      else await createOnce({ variables: { input } });
      notify('success', weekly ? 'Added to the weekly rota.' : 'Duty assigned.');
      setForm(emptyDutyForm());
      onSaved();
    } catch (error) {
      notify('error', errorText(error, "Couldn't save the duty."));
    } finally {
      setSending(false);
    }
  };

  const people = staff.map((p) => [String(p.id), staffChoiceLabel(formatPersonName(p), p.staffType)] as const);
  return (
    <KitDialog label="Assign Duty" onClose={onClose}>
      <h2 className={kitStyles.modalTitle}>Assign Duty</h2>
      <div className={kitStyles.modalBody}>
        <KitTabs
          tabs={[
            ['once', 'Once'],
            ['weekly', 'Every week'],
          ]}
          value={form.kind}
          onChange={(kind) => set({ kind })}
        />
        <KitField label="Staff">
          <KitSelect
            value={form.staff}
            placeholder="Select staff member…"
            options={people}
            onChange={(e) =>
              set({ staff: e.target.value, supervisor: form.supervisor === e.target.value ? '' : form.supervisor })
            }
          />
        </KitField>
        <KitField label="Title">
          <KitInput placeholder="e.g. Gate duty" value={form.title} onChange={(e) => set({ title: e.target.value })} />
        </KitField>
        <KitField label="Description">
          <KitTextArea rows={2} value={form.description} onChange={(e) => set({ description: e.target.value })} />
        </KitField>
        <KitField label="Type">
          <KitSelect
            value={form.dutyType}
            options={DUTY_TYPES.map((t) => [t, dutyTypeLabel(t)] as const)}
            onChange={(e) => set({ dutyType: e.target.value })}
          />
        </KitField>
        <KitField label="Location">
          <KitInput
            placeholder="e.g. Main Gate"
            value={form.location}
            onChange={(e) => set({ location: e.target.value })}
          />
        </KitField>
        {weekly ? (
          <>
            <div role="group" aria-label="Weekdays">
              {DUTY_WEEKDAYS.map((day) => (
                <Check
                  key={day}
                  label={weekdayLabel(day)}
                  checked={form.weekdays.includes(day)}
                  onChange={() => set({ weekdays: toggled(form.weekdays, day) })}
                />
              ))}
            </div>
            <KitField label="From">
              <KitInput type="date" value={form.startDate} onChange={(e) => set({ startDate: e.target.value })} />
            </KitField>
            <KitField label="Until">
              <KitInput type="date" value={form.endDate} onChange={(e) => set({ endDate: e.target.value })} />
            </KitField>
          </>
        ) : (
          <KitField label="Date">
            <KitInput type="date" value={form.date} onChange={(e) => set({ date: e.target.value })} />
          </KitField>
        )}
        <KitField label="Start">
          <KitInput type="time" value={form.startTime} onChange={(e) => set({ startTime: e.target.value })} />
        </KitField>
        <KitField label="End">
          <KitInput type="time" value={form.endTime} onChange={(e) => set({ endTime: e.target.value })} />
        </KitField>
        <fieldset>
          <legend>What must they show?</legend>
          {DUTY_PROOF_OPTIONS.map((o) => (
            <Check
              key={o.key}
              label={o.label}
              hint={o.hint}
              checked={form.proof[o.key]}
              onChange={() => set({ proof: { ...form.proof, [o.key]: !form.proof[o.key] } })}
            />
          ))}
        </fieldset>
        {weekly && (
          <fieldset>
            <legend>What may they do while this duty runs?</legend>
            <small className={kitStyles.hint}>
              They have these from the duty&apos;s first day to its last, and lose them when it ends or is stopped.
              Security guards can already scan at the gate.
            </small>
            {DUTY_PERMISSION_OPTIONS.map((o) => (
              <Check
                key={o.key}
                label={o.label}
                hint={o.hint || undefined}
                checked={form.permissions.includes(o.key)}
                onChange={() => set({ permissions: toggled(form.permissions, o.key) })}
              />
            ))}
          </fieldset>
        )}
        <KitField label="Supervisor">
          <KitSelect
            value={form.supervisor}
            placeholder="None"
            options={people.filter(([id]) => id !== form.staff)}
            onChange={(e) => set({ supervisor: e.target.value })}
          />
        </KitField>
        {needsSupervisor(form) && <p role="alert">Choose a supervisor to sign it off.</p>}
      </div>
      <div className={kitStyles.modalFoot}>
        <KitButton
          kind="ghost"
          disabled={sending}
          onClick={() => {
            setForm(emptyDutyForm());
            onClose();
          }}
        >
          Cancel
        </KitButton>
        <KitButton disabled={sending || !canSendDuty(form)} onClick={() => void send()}>
          {weekly ? 'Add to rota' : 'Assign Duty'}
        </KitButton>
      </div>
    </KitDialog>
  );
}

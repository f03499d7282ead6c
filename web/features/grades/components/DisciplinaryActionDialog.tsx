import { useApolloClient } from '@apollo/client';
import { useRef, useState } from 'react';
import { defaultDeduction, MAX_HOUSE_DEDUCTION, type DisciplinarySeverity } from '@qen/contract';
import { KitField, KitSelect } from '@/core/ui/compact/kit';
import { answerFailure, failureMessage, NO_REASON } from '@/core/ui/compact/kitHelpers';
import { UPDATE_STUDENT } from '@/features/people';
import {
  AWARD_HOUSE_POINTS,
  CREATE_DISCIPLINARY_RECORD,
  SEND_NOTIFICATION,
  UPDATE_DISCIPLINARY_RECORD,
} from '../api/discipline';
import { useStudentContacts } from '../hooks/useStudentContacts';
import {
  MAX_BEHAVIOUR_DEDUCTION,
  NO_ACTION_CHOICES,
  runDisciplinaryAction,
  statusChoices,
  type ActionChoices,
  type ActionSteps,
} from '../utils/disciplinaryAction';
import type { RecordValues } from '../utils/discipline';
import type { ActionStudent } from '../utils/studentContacts';
import { AlertText, AmountField, Tick } from './DisciplineParts';
import { DisciplinaryRecordForm } from './DisciplinaryRecordForm';
import styles from './Discipline.module.css';

type Row = Record<string, unknown>;

export interface DisciplinaryActionDialogProps {
  student: ActionStudent & { studentId?: string | null };
  schoolId?: string;
  defaultTermId?: string | null;
  onClose: () => void;
  onDone: (outcome: { updatedStudent: Row | null; done: string[]; failed: string[] }) => void;
}

/** The failure text of a request: what it threw, else the answer's first error; null when it went through. */
async function failureOf(run: () => Promise<{ errors?: ReadonlyArray<{ message: string }> }>): Promise<string | null> {
  try {
    return answerFailure(await run(), NO_REASON) ?? null;
  } catch (error) {
    return failureMessage({ error }) ?? String(error);
  }
}

/** "Take action": records an incident for one student and does what else is ticked, in one step. */
export function DisciplinaryActionDialog({
  student,
  schoolId,
  defaultTermId,
  onClose,
  onDone,
}: DisciplinaryActionDialogProps) {
  const client = useApolloClient();
  const { parents, house, automaticHousePoints } = useStudentContacts(student, schoolId);
  const [choices, setChoices] = useState<ActionChoices>(NO_ACTION_CHOICES);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const running = useRef(false);
  const choose = <K extends keyof ActionChoices>(key: K, value: ActionChoices[K]) =>
    setChoices((current) => ({ ...current, [key]: value }));
  const statuses = statusChoices(student.status);

  const steps: ActionSteps = {
    create: async (values) => {
      try {
        const answer = await client.mutate({
          mutation: CREATE_DISCIPLINARY_RECORD,
          variables: { input: { ...values, school: schoolId ?? '' } },
          errorPolicy: 'all',
        });
        return { id: answer.data?.createDisciplinaryRecord?.id ?? null, error: failureMessage(answer) };
      } catch (thrown) {
        return { id: null, error: failureMessage({ error: thrown }) };
      }
    },
    notify: (recipientId, recipientModel, title, message) =>
      failureOf(() =>
        client.mutate({
          mutation: SEND_NOTIFICATION,
          variables: { input: { recipientId, recipientModel, title, message, type: 'ALERT' } },
          errorPolicy: 'all',
        }),
      ),
    markParentNotified: async (id) => {
      await client.mutate({
        mutation: UPDATE_DISCIPLINARY_RECORD,
        variables: { input: { id, parentNotified: true, parentNotifiedAt: new Date().toISOString() } },
        errorPolicy: 'all',
      });
    },
    updateStudent: async (input) => {
      try {
        const answer = await client.mutate({ mutation: UPDATE_STUDENT, variables: { input }, errorPolicy: 'all' });
        const updated = (answer.data as { updateStudent?: Row | null } | null | undefined)?.updateStudent ?? null;
        return { student: updated, error: answerFailure(answer, NO_REASON) };
      } catch (thrown) {
        return { student: null, error: failureMessage({ error: thrown }) };
      }
    },
    awardHousePoints: (houseId, amount, reason) =>
      failureOf(() =>
        client.mutate({
          mutation: AWARD_HOUSE_POINTS,
          variables: { schoolId: schoolId ?? '', houseId, amount, reason },
          errorPolicy: 'all',
        }),
      ),
  };

  const takeAction = async (values: RecordValues) => {
    if (running.current) return;
    running.current = true;
    setSaving(true);
    setError(null);
    try {
      const outcome = await runDisciplinaryAction(
        values,
        choices,
        { student, parents, house, automaticHousePoints },
        steps,
      );
      if ('error' in outcome) setError(outcome.error);
      else onDone(outcome);
    } finally {
      running.current = false;
      setSaving(false);
    }
  };

  const extraFields = ({ severity }: { severity: DisciplinarySeverity }) => {
    const d = defaultDeduction(severity);
    return (
      <div className={styles.also}>
        <strong>Also</strong>
        <Tick checked={choices.notifyStudent} onChange={(on) => choose('notifyStudent', on)}>
          Notify the student
        </Tick>
        <Tick
          disabled={parents.length === 0}
          checked={choices.notifyParents && parents.length > 0}
          onChange={(on) => choose('notifyParents', on)}
        >
          {parents.length === 0
            ? 'No linked parents with an account to notify'
            : `Notify linked parents (${parents.map((parent) => parent.name).join(', ')})`}
        </Tick>
        <Tick checked={choices.deductPoints} onChange={(on) => choose('deductPoints', on)}>
          {`Deduct behaviour points (now ${student.behavioralPoints ?? 100})`}
        </Tick>
        {choices.deductPoints && (
          <AmountField
            label="Behaviour points to deduct"
            max={MAX_BEHAVIOUR_DEDUCTION}
            typed={choices.pointsTyped}
            fallback={d}
            onChange={(typed) => choose('pointsTyped', typed)}
          />
        )}
        {house && automaticHousePoints && (
          <p className={styles.muted}>
            {`${house.name} house loses points for this record automatically (Settings → Student Points).`}
          </p>
        )}
        {house && !automaticHousePoints && (
          <>
            <Tick checked={choices.deductHouse} onChange={(on) => choose('deductHouse', on)}>
              {`Deduct points from ${house.name} house`}
            </Tick>
            {choices.deductHouse && (
              <AmountField
                label="House points to deduct"
                max={MAX_HOUSE_DEDUCTION}
                typed={choices.houseTyped}
                fallback={d}
                onChange={(typed) => choose('houseTyped', typed)}
              />
            )}
          </>
        )}
        {statuses && (
          <KitField label="Enrolment status">
            <KitSelect
              value={choices.status}
              options={statuses}
              onChange={(event) => choose('status', event.target.value)}
            />
          </KitField>
        )}
        <AlertText text={error} />
      </div>
    );
  };

  return (
    <DisciplinaryRecordForm
      record={null}
      lockedStudent={student}
      defaultTermId={defaultTermId ?? ''}
      saving={saving}
      submitLabel="Take action"
      extraFields={extraFields}
      onClose={onClose}
      onSave={(values) => void takeAction(values)}
    />
  );
}

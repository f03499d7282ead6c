import { useApolloClient, useMutation } from '@apollo/client';
import { useEffect, useState } from 'react';
import { KitBadge, KitButton, KitInput, KitModal, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { confirmDelete, formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { errorText } from '@/core/data/errors';
import {
  ACCEPT_COVER_PLAN,
  CANCEL_COVER_PLAN,
  COVER_PLAN_BY_ID,
  PROPOSE_COVER_PLAN,
  SAVE_COVER_PLAN,
  type CoverPlan,
  type CoverPlanLesson,
} from '../api/coverPlans';
import {
  choiceOptions,
  choicesOf,
  historyText,
  lessonStatusBadge,
  lessonTime,
  lessonWhat,
  planStatusBadge,
  planTitle,
  selectedValue,
  type LessonEdit,
} from '../utils/coverPlan';
import styles from './CoverPlanDialog.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

export interface CoverPlanDialogProps {
  /** An existing plan; without it the server proposes (or finds) the plan of the teacher and day. */
  planId?: string | null;
  teacherId?: string | null;
  /** The day as year-month-day. */
  date?: string | null;
  onClose: () => void;
  onChanged?: (plan: CoverPlan) => void;
}

type Loaded = { plan: CoverPlan } | { error: string } | null;
type Answer = Record<string, CoverPlan | null | undefined>;

const NOT_FOUND = "This cover plan wasn't found.";
const ACCEPTED_CANCEL = 'Cancel this plan? Covers it gave out are taken back and those teachers are told.';

/** Loads the plan when the properties change: by id, or the server's proposal for the teacher and day. */
function usePlan(
  planId: string | null | undefined,
  teacherId: string | null | undefined,
  date: string | null | undefined,
) {
  const client = useApolloClient();
  const [loaded, setLoaded] = useState<Loaded>(null);
  useEffect(() => {
    let live = true;
    setLoaded(null);
    const answer: Promise<{ data?: Answer | null; errors?: ReadonlyArray<{ message: string }> }> = planId
      ? client.query({
          query: COVER_PLAN_BY_ID,
          variables: { id: planId },
          fetchPolicy: 'no-cache',
          errorPolicy: 'all',
        })
      : client.mutate({
          mutation: PROPOSE_COVER_PLAN,
          variables: { teacher: teacherId ?? '', date: date ?? '' },
          fetchPolicy: 'no-cache',
          errorPolicy: 'all',
        });
    answer.then(
      (result) => {
        if (!live) return;
        const plan = result.data?.coverPlanById ?? result.data?.proposeCoverPlan;
        if (plan) setLoaded({ plan });
        else setLoaded({ error: result.errors?.[0]?.message ?? NOT_FOUND });
      },
      (error: unknown) => live && setLoaded({ error: errorText(error, NOT_FOUND) }),
    );
    return () => {
      live = false;
    };
  }, [client, planId, teacherId, date]);
  return [loaded, setLoaded] as const;
}

/** An absent teacher's day: the server's proposed cover for each lesson, changed, saved, accepted or cancelled. */
export function CoverPlanDialog({ planId, teacherId, date, onClose, onChanged }: CoverPlanDialogProps) {
  const [loaded, setLoaded] = usePlan(planId, teacherId, date);
  const [edits, setEdits] = useState<Record<string, LessonEdit>>({});
  const [busy, setBusy] = useState(false);
  const run = useRunMutation();
  const options = { errorPolicy: 'all', fetchPolicy: 'no-cache' } as const;
  const [save] = useMutation(SAVE_COVER_PLAN, options);
  const [accept] = useMutation(ACCEPT_COVER_PLAN, options);
  const [cancel] = useMutation(CANCEL_COVER_PLAN, options);
  const plan = loaded && 'plan' in loaded ? loaded.plan : null;
  const proposed = plan?.status === 'PROPOSED';
  const touched = Object.keys(edits).length > 0;

  const edit = (key: string, change: LessonEdit) => setEdits((all) => ({ ...all, [key]: { ...all[key], ...change } }));

  /** Runs one action; its answer replaces the plan shown and the edits are dropped. */
  const act = async (
    field: string,
    send: () => Promise<{ data?: Answer | null; errors?: ReadonlyArray<{ message: string }> }>,
    success: string,
  ) => {
    setBusy(true);
    const data = (await run(send(), success)) as Answer | undefined;
    setBusy(false);
    const next = data?.[field];
    if (!next) return;
    setLoaded({ plan: next });
    setEdits({});
    onChanged?.(next);
  };

  const acceptPlan = () =>
    void act(
      'acceptCoverPlan',
      () => accept({ variables: { id: plan!.id, lessons: touched ? choicesOf(edits, plan!.lessons) : null } }),
      'Cover plan accepted. The cover teachers have been told.',
    );
  const savePlan = () =>
    void act(
      'saveCoverPlan',
      () => save({ variables: { id: plan!.id, lessons: choicesOf(edits, plan!.lessons) } }),
      'Plan saved',
    );
  const cancelPlan = async () => {
    const question = plan!.status === 'ACCEPTED' ? ACCEPTED_CANCEL : 'Cancel this plan?';
    if (!(await confirmDelete(question, 'Cancel plan'))) return;
    await act('cancelCoverPlan', () => cancel({ variables: { id: plan!.id } }), 'Cover plan cancelled');
  };

  const footer = (
    <>
      <KitButton kind="ghost" onClick={onClose}>
        Close
      </KitButton>
      {plan && plan.status !== 'CANCELLED' && (
        <KitButton kind="danger" disabled={busy} onClick={() => void cancelPlan()}>
          Cancel plan
        </KitButton>
      )}
      {proposed && touched && (
        <KitButton kind="ghost" disabled={busy} onClick={savePlan}>
          Save changes
        </KitButton>
      )}
      {proposed && (
        <KitButton disabled={busy} onClick={acceptPlan}>
          {busy ? 'Saving…' : 'Accept plan'}
        </KitButton>
      )}
    </>
  );

  return (
    <KitModal title={planTitle(plan)} onClose={onClose} footer={footer}>
      {!loaded && <p className={kitStyles.hint}>Working out the day's lessons and who is free…</p>}
      {loaded && 'error' in loaded && <p className={kitStyles.error}>{loaded.error}</p>}
      {plan && (
        <>
          <PlanHead plan={plan} />
          {plan.lessons.length === 0 ? (
            <EmptyState>This teacher has no lessons on that day.</EmptyState>
          ) : (
            <ul className={styles.lessons}>
              {plan.lessons.map((lesson) => (
                <LessonRow
                  key={lesson.key}
                  lesson={lesson}
                  editable={proposed && lesson.status !== 'MOVED'}
                  edit={edits[lesson.key]}
                  onEdit={(change) => edit(lesson.key, change)}
                />
              ))}
            </ul>
          )}
          {plan.history.length > 0 && (
            <section>
              <h3 className={kitStyles.hint}>History</h3>
              <ul className={styles.history}>
                {plan.history.map((line, i) => (
                  <li key={`${line.at}-${i}`}>{historyText(line)}</li>
                ))}
              </ul>
            </section>
          )}
        </>
      )}
    </KitModal>
  );
}

function PlanHead({ plan }: { plan: CoverPlan }) {
  const [status, tone] = planStatusBadge(plan.status);
  return (
    <>
      <div className={styles.badges}>
        <KitBadge tone={tone}>{status}</KitBadge>
        {plan.reason === 'STAFF_ATTENDANCE' && <KitBadge>From the staff register</KitBadge>}
      </div>
      {plan.status === 'PROPOSED' && (
        <p className={kitStyles.hint}>
          Each lesson has a proposed cover teacher, picked from teachers free at that time. Change any of them, then
          accept. Nobody is given two lessons at the same time.
        </p>
      )}
      {plan.status === 'ACCEPTED' && (
        <p className={kitStyles.hint}>
          {`Accepted by ${plan.acceptedByName || 'someone'} ${formatDate(plan.acceptedAt, true)}. To change it, cancel it and plan the day again.`}
        </p>
      )}
    </>
  );
}

function LessonRow({
  lesson,
  editable,
  edit,
  onEdit,
}: {
  lesson: CoverPlanLesson;
  editable: boolean;
  edit: LessonEdit | undefined;
  onEdit: (change: LessonEdit) => void;
}) {
  const [status, tone] = lessonStatusBadge(lesson.status);
  return (
    <li className={styles.lesson} data-lesson={lesson.key}>
      <div className={styles.lessonHead}>
        <span>
          <strong>{lessonTime(lesson)}</strong> {lessonWhat(lesson)}
        </span>
        <KitBadge tone={tone}>{status}</KitBadge>
      </div>
      {editable ? (
        <LessonChoice lesson={lesson} edit={edit} onEdit={onEdit} />
      ) : (
        <div>
          {lesson.status === 'COVERED' ? lesson.chosenName || 'Covered' : '—'}
          {lesson.note && <div className={kitStyles.hint}>Note: {lesson.note}</div>}
        </div>
      )}
    </li>
  );
}

function LessonChoice({
  lesson,
  edit,
  onEdit,
}: {
  lesson: CoverPlanLesson;
  edit: LessonEdit | undefined;
  onEdit: (change: LessonEdit) => void;
}) {
  const value = selectedValue(lesson, edit);
  const picked = (lesson.options ?? []).find((o) => o.id === value);
  const reasons = picked?.reasons?.join(' · ');
  const limits = picked?.overLimit ? picked.limitReasons?.join(' · ') : '';
  return (
    <>
      <KitSelect
        aria-label={`Cover for period ${lesson.period}`}
        value={value}
        placeholder="Choose a teacher…"
        options={choiceOptions(lesson)}
        onChange={(event) => onEdit({ pick: event.target.value })}
      />
      {(reasons || limits) && (
        <div className={kitStyles.hint}>
          {reasons}
          {limits && <span className={styles.late}>{` · ${limits}`}</span>}
        </div>
      )}
      {(lesson.options ?? []).length === 0 && (
        <div className={kitStyles.hint}>Nobody is free at this time. Cancel or combine the class.</div>
      )}
      {value !== (lesson.proposedId ?? '') && lesson.proposedName && (
        <div className={kitStyles.hint}>Proposed: {lesson.proposedName}</div>
      )}
      <KitInput
        maxLength={300}
        placeholder="Note for the cover teacher (optional)"
        value={edit?.note ?? lesson.note ?? ''}
        onChange={(event) => onEdit({ note: event.target.value })}
      />
    </>
  );
}

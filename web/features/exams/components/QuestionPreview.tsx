import { useCallback, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitPage } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useEducationSystemLevels } from '@/features/structure';
import { useQuestionStatusChange } from '../hooks/useQuestionStatusChange';
import { DisapproveDialog } from './DisapproveDialog';
import { PaperCheckReport } from './PaperCheckReport';
import { PaperChecksPanel } from './PaperChecksPanel';
import { setClassName } from './QuestionSetReviewCard';
import { Section } from './Section';
import { ViewQuestion, type ViewedSet } from './ViewQuestion';

/** The administrator's page of one set: the results view once answered, else the set with its review actions. */
export function QuestionPreview() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const engine = useSyncEngine();
  const notify = useNotify();
  const online = useOnlineStatus();
  const { classNames } = useEducationSystemLevels();
  const [refetching, setRefetching] = useState(false);
  const [disapproving, setDisapproving] = useState(false);
  const [checking, setChecking] = useState(false);
  const found = useLoadFromDB<ViewedSet>({ store: 'questions_with_details', id, enabled: !!id });
  const { reload } = found;
  useSyncReload('questions', reload);
  const { changeOne, busy, overrideDialog } = useQuestionStatusChange(reload);
  const set = found.items[0];

  const refetch = useCallback(async () => {
    setRefetching(true);
    try {
      await engine.syncOne('questions');
      await reload();
    } catch (failure) {
      notify('error', errorText(failure, 'Failed to refresh question'));
    } finally {
      setRefetching(false);
    }
  }, [engine, notify, reload]);

  const refetchButton = (label: string) => (
    <KitButton kind="ghost" onClick={() => void refetch()} disabled={refetching}>
      {refetching ? 'Refetching…' : label}
    </KitButton>
  );

  if (!set && found.loading) return <Spinner />;
  if (!set) {
    return (
      <KitPage title="Question not found locally." actions={refetchButton('Refetch from server')}>
        {null}
      </KitPage>
    );
  }
  if (Number(set.noOfGrades ?? 0) > 0)
    return <ViewQuestion question={set} classNames={classNames} reFetchQuestion={refetch} />;

  const saving = busy ? 'Saving…' : null;
  const title = [
    titleCase(set.status ?? ''),
    titleCase(set.subject?.name ?? '', true),
    titleCase(set.paper ?? ''),
    'Question for',
    setClassName(set, classNames),
    'class',
  ].join(' ');
  const sections = set.sections ?? [];
  return (
    <KitPage
      title={title}
      hint={busy ? 'Saving changes…' : undefined}
      actions={
        <>
          <KitButton kind="ghost" onClick={() => navigate(adminLinks.editQuestion(set.id))}>
            Edit
          </KitButton>
          {set.status !== 'APPROVED' && (
            <KitButton disabled={busy} onClick={() => void changeOne(set, 'APPROVED')}>
              {saving ?? 'Approve'}
            </KitButton>
          )}
          {set.status !== 'DISAPPROVED' && (
            <KitButton kind="danger" disabled={busy} onClick={() => setDisapproving(true)}>
              {saving ?? 'Disapprove'}
            </KitButton>
          )}
          {online && (
            <KitButton kind="ghost" onClick={() => setChecking(true)}>
              Check paper
            </KitButton>
          )}
          {refetchButton('Refetch')}
        </>
      }
    >
      {set.status !== 'DRAFT' && <PaperChecksPanel paperId={set.id} />}
      {Number(set.totalPoints ?? 0) !== 0 && <p>Total Points: {set.totalPoints}</p>}
      {sections.map((section, i) => (
        <Section key={section.id} position={i} section={section} sections={sections} readOnly />
      ))}
      {disapproving && (
        <DisapproveDialog
          sets={[set]}
          selection={false}
          busy={busy}
          onClose={() => setDisapproving(false)}
          onDisapprove={(reason) =>
            void changeOne(set, 'DISAPPROVED', reason).then((done) => done && setDisapproving(false))
          }
        />
      )}
      {checking && <PaperCheckReport paperId={set.id} onClose={() => setChecking(false)} />}
      {overrideDialog}
    </KitPage>
  );
}

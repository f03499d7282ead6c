import { useApolloClient } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { CatalogueCards, useCatalogueFilter } from '@/core/ui/lists/CatalogueCards';
import { CatalogueHeader } from '@/core/ui/lists/CatalogueHeader';
import {
  CREATE_AWARD,
  CREATE_AWARD_ASSIGNMENT,
  CREATE_VOTE_SESSION,
  DELETE_AWARD,
  DELETE_AWARD_ASSIGNMENT,
  UPDATE_AWARD,
  type AssignmentAnswer,
  type AwardAnswers,
  type VoteSessionAnswer,
} from '../api/awards';
import { useAwardWrites } from '../hooks/useAwardWrites';
import { useFetchWhenEmpty } from '../hooks/useFetchWhenEmpty';
import { useSchoolSubjects } from '../hooks/useSchoolSubjects';
import {
  assignmentFromServer,
  assignmentsByAward,
  awardCountText,
  awardFromServer,
  categoriesOf,
  visibleAwards,
  voteSessionRecord,
  withoutTypenames,
  type AssignmentRow,
  type AwardFormValues,
  type AwardRecord,
} from '../utils/awards';
import { AssignDialog, type AssignChoice, type PollChoice } from './AssignDialog';
import { AwardCard } from './AwardCard';
import { AwardForm } from './AwardForm';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import { styles } from './awardsStyles';

/** The school's award catalogue: who received each award, and the four ways of giving one. */
export function AwardsManager() {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const awards = useLoadFromDB<AwardRecord>({
    store: 'awards',
    filters: { schoolId },
    pageSize: 500,
    enabled: !!schoolId,
  });
  const assignments = useLoadFromDB<AssignmentRow>({
    store: 'award_assignments_with_details',
    filters: { schoolId },
    pageSize: 500,
    enabled: !!schoolId,
  });
  useFetchWhenEmpty('awards', schoolId, awards);
  useFetchWhenEmpty('award_assignments', schoolId, assignments);
  const { write, remove, isOnline } = useAwardWrites();

  const subjects = useSchoolSubjects(schoolId);

  const [editing, setEditing] = useState<AwardRecord | 'new' | null>(null);
  const [assigning, setAssigning] = useState<AwardRecord | null>(null);
  const [toDelete, setToDelete] = useState<AwardRecord | null>(null);
  const [openCard, setOpenCard] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const { shown, category, header } = useCatalogueFilter(awards.items, visibleAwards, categoriesOf);
  const byAward = useMemo(() => assignmentsByAward(assignments.items), [assignments.items]);
  const reloadBoth = async () => {
    await Promise.all([awards.reload(), assignments.reload()]);
  };

  const running = async (work: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };

  const syncNow = async () => {
    try {
      for (const store of ['awards', 'award_assignments', 'vote_sessions']) await engine.syncOne(store);
      await reloadBoth();
    } catch (error) {
      console.error('[AwardsManager] sync failed:', errorText(error));
    }
  };

  const saveAward = (values: AwardFormValues) =>
    running(async () => {
      const edited = editing === 'new' ? null : editing;
      const now = new Date().toISOString();
      const saved = await write<AwardAnswers>({
        store: 'awards',
        mutate: () =>
          client.mutate<AwardAnswers>({
            mutation: edited ? UPDATE_AWARD : CREATE_AWARD,
            variables: { input: edited ? { id: edited.id, ...values } : { ...values, school: schoolId } },
            errorPolicy: 'all',
          }),
        fromAnswer: (data) => {
          const answer = data?.[edited ? 'updateAward' : 'createAward'];
          return answer ? { ...awardFromServer(answer, schoolId) } : null;
        },
        offlineRecord: () => ({
          id: edited?.id ?? newLocalId(),
          schoolId,
          ...values,
          isActive: values.isActive ? 1 : 0,
          isCustom: 1,
          auto: edited ? (edited.auto ? 1 : 0) : 0,
          createdAt: edited?.createdAt ?? now,
          updatedAt: now,
        }),
        success: edited ? 'Award updated' : 'Award created',
        offline: 'Saved offline — will sync when online',
        fallback: 'Failed to save award',
      });
      if (!saved) return;
      await awards.reload();
      setEditing(null);
    });

  const deleteAward = (award: AwardRecord) =>
    running(async () => {
      const given = byAward.get(award.id) ?? [];
      const done = await remove({
        mutate: () => client.mutate({ mutation: DELETE_AWARD, variables: { id: award.id }, errorPolicy: 'all' }),
        local: [['awards', award.id], ...given.map((row) => ['award_assignments', row.id] as const)],
        success: 'Award removed',
        fallback: 'Failed to delete award',
      });
      if (!done) return;
      setToDelete(null);
      await reloadBoth();
    });

  const assign = (award: AwardRecord, { awardee, sessionId, termId }: AssignChoice) =>
    running(async () => {
      const saved = await write<AssignmentAnswer>({
        store: 'award_assignments',
        mutate: () =>
          client.mutate<AssignmentAnswer>({
            mutation: CREATE_AWARD_ASSIGNMENT,
            variables: { input: { award: award.id, awardee, school: schoolId, session: sessionId, term: termId } },
            errorPolicy: 'all',
          }),
        fromAnswer: (data) =>
          data?.createAwardAssignment ? { ...assignmentFromServer(data.createAwardAssignment, schoolId) } : null,
        offlineRecord: () => ({
          id: newLocalId(),
          schoolId,
          awardId: award.id,
          sessionId,
          termId,
          awardee,
          updatedAt: new Date().toISOString(),
        }),
        success: 'Award assigned',
        offline: 'Assigned offline — will sync when online',
        fallback: 'Failed to assign award',
      });
      if (!saved) return;
      await assignments.reload();
      setAssigning(null);
      setOpenCard(award.id);
    });

  const openPoll = (award: AwardRecord, poll: PollChoice) =>
    running(async () => {
      const session = {
        title: `${award.title} — Vote`,
        description: award.description ?? null,
        applicableTo: [poll.role],
        decidedBy: 'VOTES',
        initiatedBy: 'ADMIN',
        status: 'PENDING',
        school: schoolId,
        session: poll.sessionId,
        term: poll.termId,
        voteSessionModel: { id: award.id, model: 'Award' },
        duration: { start: poll.opensAt, end: poll.closesAt },
        nominees: poll.nominees.map((nominee) => ({ nominee, isSelected: false, isDisqualified: false, voteCount: 0 })),
      };
      const saved = await write<VoteSessionAnswer>({
        store: 'vote_sessions',
        mutate: () =>
          client.mutate<VoteSessionAnswer>({
            mutation: CREATE_VOTE_SESSION,
            variables: { input: session },
            errorPolicy: 'all',
          }),
        fromAnswer: (data) => {
          const answer = data?.createVoteSession ? withoutTypenames(data.createVoteSession) : null;
          return answer ? voteSessionRecord(answer, schoolId) : null;
        },
        offlineRecord: () => voteSessionRecord({ ...session, id: newLocalId() }, schoolId),
        success: 'Vote session opened',
        offline: 'Vote session saved offline — will sync when online',
        fallback: 'Failed to open vote session',
      });
      if (saved) setAssigning(null);
    });

  const removeAssignment = (row: AssignmentRow) =>
    running(async () => {
      const done = await remove({
        mutate: () =>
          client.mutate({ mutation: DELETE_AWARD_ASSIGNMENT, variables: { id: row.id }, errorPolicy: 'all' }),
        local: [['award_assignments', row.id]],
        success: 'Assignment removed',
        fallback: 'Failed to remove assignment',
      });
      if (done) await assignments.reload();
    });

  return (
    <div className={styles.page}>
      <CatalogueHeader
        title="Awards"
        countText={awardCountText(shown.length, category)}
        isOnline={isOnline}
        onSync={() => void syncNow()}
        newLabel="New Award"
        onNew={() => setEditing('new')}
        searchLabel="Search awards…"
        {...header}
      />
      {editing && (
        <AwardForm
          key={editing === 'new' ? 'new' : editing.id}
          award={editing === 'new' ? null : editing}
          categories={header.categories}
          subjects={subjects}
          onClose={() => setEditing(null)}
          onSave={(values) => void saveAward(values)}
          saving={busy}
        />
      )}
      {assigning && (
        <AssignDialog
          key={assigning.id}
          award={assigning}
          school={schoolId}
          onClose={() => setAssigning(null)}
          onAssign={(choice) => void assign(assigning, choice)}
          onCreatePoll={(poll) => void openPoll(assigning, poll)}
          busy={busy}
        />
      )}
      {toDelete && (
        <HeldConfirm
          title={`Delete “${toDelete.title}”?`}
          text={`This removes the award and all ${byAward.get(toDelete.id)?.length ?? 0} of its assignments. This cannot be undone.`}
          confirmLabel="Delete Award"
          busy={busy}
          onCancel={() => setToDelete(null)}
          onConfirm={() => void deleteAward(toDelete)}
        />
      )}
      <CatalogueCards noun="awards" loading={awards.loading && awards.items.length === 0} empty={shown.length === 0}>
        {shown.map((award) => (
          <AwardCard
            key={award.id}
            award={award}
            given={byAward.get(award.id) ?? []}
            open={openCard === award.id}
            onToggle={() => setOpenCard((current) => (current === award.id ? null : award.id))}
            onAssign={() => setAssigning(award)}
            onEdit={() => setEditing(award)}
            onDelete={() => setToDelete(award)}
            onRemoveAssignment={(row) => void removeAssignment(row)}
            busy={busy}
          />
        ))}
      </CatalogueCards>
    </div>
  );
}

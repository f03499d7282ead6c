import { Icon } from '@mdi/react';
import { mdiDeleteOutline, mdiPencilOutline } from '@mdi/js';
import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { CatalogueCards, useCatalogueFilter } from '@/core/ui/lists/CatalogueCards';
import { CatalogueHeader } from '@/core/ui/lists/CatalogueHeader';
import { useAwardWrites, useFetchWhenEmpty } from '@/features/awards';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import { CREATE_CLUB, DELETE_CLUB, UPDATE_CLUB, type ClubAnswer } from '../api/clubs';
import { usePeople } from '../hooks/usePeople';
import type { Club, ClubFormValues, NamedPerson } from '../types';
import {
  advisorOf,
  categoriesOf,
  clubCountText,
  clubFromServer,
  duesLine,
  isActiveClub,
  isPendingSync,
  offlineClub,
  personName,
  visibleClubs,
} from '../utils/clubs';
import { ClubForm } from './ClubForm';
import { styles } from './clubsStyles';

const PREFIX = '[ClubsManager]';

/** The school's clubs and societies: the club records themselves, written online or offline. */
export function ClubsManager() {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const navigate = useNavigate();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const clubs = useLoadFromDB<Club>({
    store: 'clubs_with_patron',
    filters: { schoolId },
    pageSize: 500,
    enabled: !!schoolId,
  });
  useFetchWhenEmpty('clubs', schoolId, clubs);
  const teachers = usePeople('teachers', schoolId, PREFIX);
  const students = usePeople('students', schoolId, PREFIX);
  const { write, remove, isOnline } = useAwardWrites();

  const [editing, setEditing] = useState<Club | 'new' | null>(null);
  const [busy, setBusy] = useState(false);
  const [toDelete, setToDelete] = useState<Club | null>(null);
  const { shown, category, header } = useCatalogueFilter(clubs.items, visibleClubs, categoriesOf);

  const syncNow = async () => {
    try {
      await engine.syncOne('clubs');
      await clubs.reload();
    } catch (error) {
      console.error(`${PREFIX} sync failed:`, errorText(error));
    }
  };

  const save = async (values: ClubFormValues) => {
    const edited = editing === 'new' ? null : editing;
    setBusy(true);
    try {
      const saved = await write<ClubAnswer>({
        store: 'clubs',
        mutate: () =>
          client.mutate<ClubAnswer>({
            mutation: edited ? UPDATE_CLUB : CREATE_CLUB,
            variables: { input: edited ? { id: edited.id, ...values } : { ...values, school: schoolId } },
            errorPolicy: 'all',
          }),
        fromAnswer: (data) => {
          const answer = data?.[edited ? 'updateClub' : 'createClub'];
          return answer ? clubFromServer(answer, schoolId) : null;
        },
        offlineRecord: () => offlineClub(values, edited, edited?.id ?? newLocalId(), schoolId),
        success: edited ? 'Club updated' : 'Club created',
        offline: 'Saved offline — will sync when online',
        fallback: 'Failed to save club',
      });
      if (!saved) return;
      await clubs.reload();
      setEditing(null);
    } finally {
      setBusy(false);
    }
  };

  const deleteClub = async (club: Club) => {
    setBusy(true);
    try {
      const done = await remove({
        mutate: () => client.mutate({ mutation: DELETE_CLUB, variables: { id: club.id }, errorPolicy: 'all' }),
        local: [['clubs', club.id]],
        success: 'Club removed',
        fallback: 'Failed to delete club',
      });
      if (!done) return;
      setToDelete(null);
      await clubs.reload();
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className={styles.page}>
      <CatalogueHeader
        title="Clubs"
        countText={clubCountText(shown.length, category)}
        isOnline={isOnline}
        onSync={() => void syncNow()}
        newLabel="New Club"
        onNew={() => setEditing('new')}
        searchLabel="Search clubs…"
        {...header}
      />
      {editing && (
        <ClubForm
          key={editing === 'new' ? 'new' : editing.id}
          club={editing === 'new' ? null : editing}
          categories={header.categories}
          teachers={teachers.people}
          students={students.people}
          onClose={() => setEditing(null)}
          onSave={(values) => void save(values)}
          saving={busy}
        />
      )}
      {toDelete && (
        <HeldConfirm
          title={`Delete "${toDelete.name}"?`}
          text="This removes the club and its membership/dues records. Linked activities stay on the calendar, unlinked from the club. This cannot be undone."
          confirmLabel="Delete Club"
          busy={busy}
          onCancel={() => setToDelete(null)}
          onConfirm={() => void deleteClub(toDelete)}
        />
      )}
      <CatalogueCards noun="clubs" loading={clubs.loading && clubs.items.length === 0} empty={shown.length === 0}>
        {shown.map((club) => (
          <ClubCard
            key={club.id}
            club={club}
            advisor={advisorOf(club, teachers.byId)}
            onRoster={() => navigate(`${adminLinks.clubMembership()}?clubId=${encodeURIComponent(club.id)}`)}
            onEdit={() => setEditing(club)}
            onDelete={() => setToDelete(club)}
          />
        ))}
      </CatalogueCards>
    </div>
  );
}

interface ClubCardProps {
  club: Club;
  advisor: NamedPerson | null;
  onRoster: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

function ClubCard({ club, advisor, onRoster, onEdit, onDelete }: ClubCardProps) {
  const dues = duesLine(club);
  const pending = Number(club.pendingMemberCount ?? 0);
  return (
    <li className={`${styles.card} ${isActiveClub(club) ? '' : styles.dimmed}`} data-testid="club-card">
      <div className={styles.cardHead}>
        <div className={styles.row}>
          <strong>{club.name}</strong>
          {isPendingSync(club) && <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />}
          {club.description && <span className={styles.muted}>{club.description}</span>}
          {club.category && <span className={styles.badge}>{club.category}</span>}
          {advisor && <span className={styles.muted}>Advisor: {personName(advisor)}</span>}
          <span className={styles.muted}>{Number(club.activeMemberCount ?? 0)} active</span>
          {pending > 0 && <span className={styles.muted}>{pending} pending</span>}
          {dues && <span className={styles.badge}>{dues}</span>}
        </div>
        <div className={styles.row}>
          <button type="button" className={styles.secondary} onClick={onRoster}>
            Manage Roster
          </button>
          <button type="button" className={styles.iconButton} title="Edit" aria-label="Edit" onClick={onEdit}>
            <Icon path={mdiPencilOutline} size={0.6} aria-hidden="true" />
          </button>
          <button type="button" className={styles.iconButton} title="Delete" aria-label="Delete" onClick={onDelete}>
            <Icon path={mdiDeleteOutline} size={0.6} aria-hidden="true" />
          </button>
        </div>
      </div>
    </li>
  );
}

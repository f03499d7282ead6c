import { Icon } from '@mdi/react';
import { mdiArrowLeft, mdiDeleteOutline, mdiSync } from '@mdi/js';
import { useApolloClient } from '@apollo/client';
import { useMemo, useState } from 'react';
import { Link, useSearchParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useNotify } from '@/core/ui/kit/useNotify';
import type { SchoolEvent } from '@/features/events';
import {
  ADD_CLUB_MEMBER,
  CREATE_CLUB_ACTIVITY,
  DECIDE_MEMBERSHIP,
  RECORD_DUES_PAYMENT,
  REMOVE_CLUB_MEMBER,
  WAIVE_DUES,
} from '../api/clubs';
import { useClubChange } from '../hooks/useClubChange';
import { usePeople } from '../hooks/usePeople';
import type { Club } from '../types';
import {
  activityDay,
  addCandidates,
  duesBadge,
  isDeleted,
  officersOf,
  rosterOf,
  type BadgeTone,
  type RosterEntry,
} from '../utils/clubs';
import { styles } from './clubsStyles';
import { ActivityDialog, AddMemberDialog, DuesDialog, type ActivityValues } from './MembershipDialogs';

const PREFIX = '[ClubMembershipManager]';
const TONES: Record<BadgeTone, string> = {
  good: styles.good,
  warning: styles.warnTone,
  bad: styles.bad,
  soft: styles.soft,
};
const membershipLink = (clubId?: string) =>
  clubId ? `${adminLinks.clubMembership()}?clubId=${encodeURIComponent(clubId)}` : adminLinks.clubMembership();

/** One club's roster, dues, officers and activities; or, with no club chosen, the list to pick from. */
export function ClubMembershipManager() {
  const [params] = useSearchParams();
  const clubId = params.get('clubId') ?? '';
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const clubs = useLoadFromDB<Club>({
    store: 'clubs_with_patron',
    filters: { schoolId },
    pageSize: 500,
    enabled: !!schoolId,
  });
  if (!clubId) return <ClubPicker clubs={clubs.items} loading={clubs.loading} />;
  const club = clubs.items.find((item) => item.id === clubId) ?? null;
  if (!club) return <p className={styles.page}>{clubs.loading || !schoolId ? 'Loading…' : 'Club not found.'}</p>;
  return <ClubRoster club={club} schoolId={schoolId} reload={clubs.reload} />;
}

function ClubPicker({ clubs, loading }: { clubs: readonly Club[]; loading: boolean }) {
  const live = clubs.filter((club) => !isDeleted(club));
  return (
    <div className={styles.page}>
      <h1 className={styles.heading}>Membership &amp; Dues</h1>
      <p className={styles.muted}>Pick a club to manage</p>
      {loading && live.length === 0 ? (
        <p className={styles.muted}>Loading clubs…</p>
      ) : live.length === 0 ? (
        <p className={styles.muted}>No clubs yet — create one on the Clubs tab first.</p>
      ) : (
        <ul className={styles.cards} aria-label="Clubs">
          {live.map((club) => (
            <li key={club.id} className={styles.card}>
              <Link to={membershipLink(club.id)}>
                <strong>{club.name}</strong>{' '}
                <span className={styles.muted}>{Number(club.activeMemberCount ?? 0)} active</span>
              </Link>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

type Dialog = { kind: 'add' } | { kind: 'pay' | 'waive'; entry: RosterEntry } | { kind: 'activity' } | null;

function ClubRoster({ club, schoolId, reload }: { club: Club; schoolId: string; reload: () => Promise<void> }) {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const show = useNotify();
  const students = usePeople('students', schoolId, PREFIX);
  const activities = useLoadFromDB<SchoolEvent>({
    store: 'events',
    filters: { schoolId, clubId: club.id },
    pageSize: 100,
    enabled: !!schoolId,
  });
  const { change, busy, isOnline } = useClubChange(schoolId, reload);
  const [dialog, setDialog] = useState<Dialog>(null);
  const [logging, setLogging] = useState(false);

  const roster = useMemo(() => rosterOf(club, students.byId), [club, students.byId]);
  const pending = roster.filter((entry) => entry.status === 'PENDING');
  const members = roster.filter((entry) => entry.status === 'ACTIVE');
  const officers = useMemo(() => officersOf(club, students.byId), [club, students.byId]);
  const limit = club.maxMembers == null ? null : Number(club.maxMembers);
  const shownActivities = activities.items
    .filter((event) => !isDeleted(event))
    .sort((a, b) => String(b.startDate ?? '').localeCompare(String(a.startDate ?? '')));
  const offline = !isOnline;
  // The page names the school as the actor; the server records the signed-in user whatever is sent.
  const actor = { id: schoolId, model: 'School' };
  const ref = (entry: RosterEntry) => ({ club: club.id, student: entry.studentId });

  const syncNow = async () => {
    try {
      await engine.syncOne('clubs');
      await reload();
    } catch (error) {
      console.error(`${PREFIX} sync failed:`, errorText(error));
    }
  };

  const decide = (entry: RosterEntry, decision: 'ACTIVE' | 'REJECTED') =>
    void change(
      DECIDE_MEMBERSHIP,
      { ...ref(entry), decision, decidedBy: actor },
      decision === 'ACTIVE' ? 'Membership approved' : 'Membership rejected',
    );

  const logActivity = async (values: ActivityValues) => {
    if (!isOnline) {
      show('error', 'Logging an activity requires an internet connection');
      return;
    }
    setLogging(true);
    try {
      const input = {
        title: values.title,
        description: values.description,
        category: 'EXTRACURRICULAR',
        type: values.type,
        startDate: activityDay(values.date),
        endDate: activityDay(values.date),
        isAllDay: true,
        school: schoolId,
        club: club.id,
      };
      const result = await client.mutate<{ createEvent?: { id: string } }>({
        mutation: CREATE_CLUB_ACTIVITY,
        variables: { input },
        errorPolicy: 'all',
      });
      const id = result.data?.createEvent?.id;
      if (result.errors?.length || !id) {
        show('error', errorText(result.errors?.[0], 'Failed to log activity'));
        return;
      }
      const { title, description, category, type } = input;
      await DB.records.put(
        'events',
        {
          id,
          schoolId,
          clubId: club.id,
          title,
          description,
          category,
          type,
          startDate: values.date,
          endDate: values.date,
          isAllDay: true,
          updatedAt: new Date().toISOString(),
        },
        false,
      );
      await activities.reload();
      show('success', 'Activity logged');
      setDialog(null);
    } catch (error) {
      show('error', errorText(error, 'Failed to log activity'));
    } finally {
      setLogging(false);
    }
  };

  return (
    <div className={styles.page}>
      <header className={styles.cardHead}>
        <div>
          <Link to={membershipLink()} className={styles.row}>
            <Icon path={mdiArrowLeft} size={0.6} aria-hidden="true" /> All clubs
          </Link>
          <h1 className={styles.heading}>{club.name}</h1>
          <span className={styles.muted}>
            {members.length} active · {pending.length} pending
          </span>
        </div>
        <button
          type="button"
          className={styles.iconButton}
          title={offline ? 'Offline' : 'Sync now'}
          aria-label={offline ? 'Offline' : 'Sync now'}
          disabled={offline}
          onClick={() => void syncNow()}
        >
          <Icon path={mdiSync} size={0.7} aria-hidden="true" />
        </button>
      </header>
      {offline && (
        <p className={styles.note} role="status">
          You&apos;re offline — roster, dues, and officer changes require a connection and are disabled until
          you&apos;re back online.
        </p>
      )}

      {pending.length > 0 && (
        <section className={styles.panel} aria-label="Pending requests">
          <h2 className={styles.heading}>Pending requests ({pending.length})</h2>
          <ul className={styles.assignments}>
            {pending.map((entry) => (
              <li key={entry.id} className={styles.assignment}>
                <span>{entry.studentName}</span>
                <span className={styles.row}>
                  <button
                    type="button"
                    className={styles.button}
                    disabled={offline || busy}
                    onClick={() => decide(entry, 'ACTIVE')}
                  >
                    Approve
                  </button>
                  <button
                    type="button"
                    className={styles.secondary}
                    disabled={offline || busy}
                    onClick={() => decide(entry, 'REJECTED')}
                  >
                    Reject
                  </button>
                </span>
              </li>
            ))}
          </ul>
        </section>
      )}

      <section className={styles.panel} aria-label="Members">
        <div className={styles.cardHead}>
          <h2 className={styles.heading}>
            Members ({members.length}
            {limit != null ? ` / ${limit}` : ''})
          </h2>
          <button type="button" className={styles.button} disabled={offline} onClick={() => setDialog({ kind: 'add' })}>
            Add Member
          </button>
        </div>
        {members.length === 0 ? (
          <p className={styles.muted}>No active members yet.</p>
        ) : (
          <ul className={styles.assignments}>
            {members.map((entry) => {
              const badge = duesBadge(entry.dues);
              return (
                <li key={entry.id} className={styles.assignment} data-testid="club-member">
                  <span className={styles.row}>
                    {entry.studentName}
                    <span className={`${styles.badge} ${TONES[badge.tone]}`}>{badge.text}</span>
                  </span>
                  <span className={styles.row}>
                    <button
                      type="button"
                      className={styles.secondary}
                      title="Record payment"
                      disabled={offline || busy}
                      onClick={() => setDialog({ kind: 'pay', entry })}
                    >
                      Pay
                    </button>
                    <button
                      type="button"
                      className={styles.secondary}
                      title="Waive dues"
                      disabled={offline || busy}
                      onClick={() => setDialog({ kind: 'waive', entry })}
                    >
                      Waive
                    </button>
                    <button
                      type="button"
                      className={styles.iconButton}
                      title="Remove"
                      aria-label="Remove"
                      disabled={offline || busy}
                      onClick={() => void change(REMOVE_CLUB_MEMBER, ref(entry), 'Member removed')}
                    >
                      <Icon path={mdiDeleteOutline} size={0.6} aria-hidden="true" />
                    </button>
                  </span>
                </li>
              );
            })}
          </ul>
        )}
      </section>

      <section className={styles.panel} aria-label="Leadership team">
        <h2 className={styles.heading}>Leadership team</h2>
        {officers.length === 0 ? (
          <p className={styles.muted}>No officers assigned yet — edit this club on the Clubs tab.</p>
        ) : (
          <ul className={styles.assignments}>
            {officers.map((officer, index) => (
              <li key={index} className={styles.assignment}>
                <span>{officer.name}</span>
                <span className={styles.muted}>{officer.role}</span>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className={styles.panel} aria-label="Activities">
        <div className={styles.cardHead}>
          <h2 className={styles.heading}>Activities</h2>
          <button
            type="button"
            className={styles.button}
            disabled={offline}
            onClick={() => setDialog({ kind: 'activity' })}
          >
            Log Activity
          </button>
        </div>
        {shownActivities.length === 0 ? (
          <p className={styles.muted}>No activities logged yet.</p>
        ) : (
          <ul className={styles.assignments}>
            {shownActivities.map((event) => (
              <li key={event.id} className={styles.assignment} data-testid="club-activity">
                <span>{event.title}</span>
                <span className={styles.muted}>{String(event.startDate ?? '').slice(0, 10)}</span>
              </li>
            ))}
          </ul>
        )}
      </section>

      {dialog?.kind === 'add' && (
        <AddMemberDialog
          candidates={(search) => addCandidates(students.people, roster, search)}
          busy={busy}
          onClose={() => setDialog(null)}
          onAdd={(student) =>
            void change(ADD_CLUB_MEMBER, { club: club.id, student: student.id }, 'Member added').then(
              (done) => done && setDialog(null),
            )
          }
        />
      )}
      {(dialog?.kind === 'pay' || dialog?.kind === 'waive') && (
        <DuesDialog
          key={`${dialog.kind}-${dialog.entry.id}`}
          mode={dialog.kind}
          memberName={dialog.entry.studentName}
          defaultAmount={club.duesAmount == null ? null : Number(club.duesAmount)}
          busy={busy}
          onClose={() => setDialog(null)}
          onSave={(values) =>
            void (
              dialog.kind === 'pay'
                ? change(
                    RECORD_DUES_PAYMENT,
                    { ...ref(dialog.entry), recordedBy: actor, ...values },
                    'Dues payment recorded',
                  )
                : change(WAIVE_DUES, { ...ref(dialog.entry), recordedBy: actor, notes: values.notes }, 'Dues waived')
            ).then((done) => done && setDialog(null))
          }
        />
      )}
      {dialog?.kind === 'activity' && (
        <ActivityDialog busy={logging} onClose={() => setDialog(null)} onSave={(values) => void logActivity(values)} />
      )}
    </div>
  );
}

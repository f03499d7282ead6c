import { useQuery } from '@apollo/client';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { OPS_ROOM_STATS, type OpsRoomAnswer } from '../api/opsRoom';
import { LiveLine, LOADING_TEXT, OFFLINE_TEXT, SummaryTiles, SWITCHED_OFF_TEXT } from './SummaryTiles';

export const POLL_MS = 60_000;

/** The administrator's home card: today's counts and the way into the Control Room. */
export function ControlRoomCard() {
  const online = useOnlineStatus();
  const navigate = useNavigate();
  const stats = useQuery<{ opsRoom: OpsRoomAnswer }>(OPS_ROOM_STATS, {
    fetchPolicy: 'no-cache',
    pollInterval: POLL_MS,
    skip: !online,
  });
  const room = stats.data?.opsRoom;
  const open = room?.summary.open ?? 0;
  return (
    <section className={kitStyles.card} aria-label="Control Room">
      <h2 className={kitStyles.cardTitle}>Control Room</h2>
      <p className={kitStyles.hint}>What needs your attention today.</p>
      <KitButton kind="ghost" onClick={() => navigate(adminLinks.controlRoom())}>
        {open > 0 ? `See all ${open} open` : 'Open Control Room'}
      </KitButton>
      {!online ? (
        <p className={kitStyles.empty}>{OFFLINE_TEXT}</p>
      ) : stats.error && !room ? (
        <p className={kitStyles.error}>{stats.error.message}</p>
      ) : !room ? (
        <p className={kitStyles.hint}>{LOADING_TEXT}</p>
      ) : !room.enabled ? (
        <p className={kitStyles.empty}>{SWITCHED_OFF_TEXT}</p>
      ) : (
        <>
          <SummaryTiles summary={room.summary} />
          <LiveLine live={room.live} isSchoolDay={room.isSchoolDay} dayNote={room.dayNote} />
        </>
      )}
    </section>
  );
}

import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { usePendingStaffCount } from '@/features/people';
import { useDashboardFigures } from '../hooks/useDashboardFigures';
import { currentTermOf, type SchoolLike, type SessionLike } from '../utils/currentTerm';
import { glanceGroups, type GlanceGroup, type GlanceTile } from '../utils/dashboardTiles';
import styles from './DashboardStats.module.css';

const DAY_TEXT = new Intl.DateTimeFormat('en-GB', { weekday: 'long', day: 'numeric', month: 'long' });

/** Read at midday so that no time zone moves the day. */
const dayText = (dayKey: string) => DAY_TEXT.format(new Date(`${dayKey}T12:00:00`));

function Tile({ tile }: { tile: GlanceTile }) {
  const navigate = useNavigate();
  return (
    <button
      type="button"
      className={`${styles.tile} ${tile.tone ? styles[tile.tone] : ''}`}
      title={`Open ${tile.label}`}
      data-tile={tile.label}
      data-tone={tile.tone ?? ''}
      onClick={() => navigate(tile.to)}
    >
      <span className={styles.label}>{tile.label}</span>
      <span className={styles.value}>{tile.value}</span>
      {tile.bar !== undefined && (
        <span className={styles.bar} aria-hidden="true">
          <span className={styles.fill} style={{ width: `${tile.bar}%` }} />
        </span>
      )}
      {tile.line && <span className={styles.line}>{tile.line}</span>}
    </button>
  );
}

function Group({ group }: { group: GlanceGroup }) {
  return (
    <div className={styles.group} role="group" aria-label={group.title}>
      <div className={styles.groupHead}>
        <h3>{group.title}</h3>
        {group.note && <span className={styles.note}>{group.note}</span>}
      </div>
      <div className={styles.tiles}>
        {group.tiles.map((tile) => (
          <Tile key={tile.label} tile={tile} />
        ))}
      </div>
    </div>
  );
}

/** "At a glance": today's registers, the fees and the school's counts, from this computer's records. */
export function DashboardStats() {
  const school = useAppSelector((state) => state.school.school) as SchoolLike & { id?: unknown };
  const schoolId = typeof school?.id === 'string' ? school.id : '';
  const { items: sessions } = useLoadFromDB<SessionLike>({
    store: 'sessions_with_terms_and_cass',
    orderBy: 'year DESC',
    pageSize: 20,
    enabled: !!schoolId,
  });
  const term = useMemo(() => currentTermOf(school, sessions), [school, sessions]);
  const figures = useDashboardFigures(schoolId, term.id);
  const pendingStaff = usePendingStaffCount(schoolId);
  const groups = useMemo(
    () => (figures ? glanceGroups(figures, term.id ? term.name : null, pendingStaff) : []),
    [figures, term, pendingStaff],
  );

  return (
    <section className={styles.panel} aria-label="At a glance">
      <h2 className={styles.title}>At a glance</h2>
      {!figures ? (
        <p className={styles.sub}>Counting…</p>
      ) : (
        <>
          <p className={styles.sub}>
            {[dayText(figures.today), term.name ? `${term.name} term` : '', "from this computer's records"]
              .filter(Boolean)
              .join(' · ')}
          </p>
          {groups.map((group) => (
            <Group key={group.title} group={group} />
          ))}
        </>
      )}
    </section>
  );
}

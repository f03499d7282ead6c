import { useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useSchoolTimeZone } from '@/core/app/schoolClock/useSchoolTimeZone';
import { schoolDateTimeText } from '@/core/format/schoolClock';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import {
  UPCOMING_CALENDAR_ITEMS,
  UPCOMING_DAYS,
  UPCOMING_POLL_MS,
  type UpcomingItem,
} from '../api/upcomingCalendarItems';
import { examBanner, isExam, itemDetailText, itemTag } from '../utils/upcomingText';
import { ExamTimetableDialog } from './ExamTimetableDialog';
import styles from './Upcoming.module.css';

const SHOWN = 6;

interface ItemRowProps {
  item: UpcomingItem;
  /** The school's time zone: the calendar's days and clock times are the school's. */
  zone: string;
  onOpenExam: (item: UpcomingItem) => void;
}

function ItemRow({ item, zone, onOpenExam }: ItemRowProps) {
  const tag = itemTag(item);
  const body = (
    <>
      <span className={`${styles.chip} ${isExam(item) ? styles.examChip : ''}`} aria-hidden="true">
        <strong>{schoolDateTimeText(item.start, zone, { day: 'numeric' })}</strong>
        <span>{schoolDateTimeText(item.start, zone, { month: 'short' }).toUpperCase()}</span>
      </span>
      <span className={styles.itemText}>
        <span className={styles.itemTitle}>{item.title}</span>
        <span className={styles.muted}>{itemDetailText(item, zone)}</span>
      </span>
      {tag && <span className={styles.tag}>{tag}</span>}
    </>
  );
  return (
    <li data-testid="upcoming-item">
      {isExam(item) && item.examId ? (
        <button type="button" className={styles.row} onClick={() => onOpenExam(item)}>
          {body}
        </button>
      ) : (
        <div className={styles.row}>{body}</div>
      )}
    </li>
  );
}

/** "Coming up": the school calendar's next two weeks from the server; absent offline. */
export function Upcoming() {
  const online = useOnlineStatus();
  const zone = useSchoolTimeZone(online);
  const { data } = useQuery(UPCOMING_CALENDAR_ITEMS, {
    variables: { days: UPCOMING_DAYS },
    fetchPolicy: 'cache-and-network',
    pollInterval: UPCOMING_POLL_MS,
    errorPolicy: 'ignore',
    skip: !online,
  });
  // A failed poll leaves whatever answer was had.
  const [items, setItems] = useState<UpcomingItem[] | null>(null);
  const answer = data?.upcomingCalendarItems;
  useEffect(() => {
    if (answer) setItems(answer);
  }, [answer]);
  const [expanded, setExpanded] = useState(false);
  const [openExam, setOpenExam] = useState<{ id: string; name: string | null } | null>(null);

  if (!online || !items) return null;
  const banner = examBanner(items, new Date(), zone);
  const shown = expanded ? items : items.slice(0, SHOWN);
  const open = (item: UpcomingItem) => item.examId && setOpenExam({ id: item.examId, name: item.examName });

  return (
    <section className={styles.block} aria-label="Coming up">
      {banner && (
        <button
          type="button"
          className={styles.banner}
          onClick={() => setOpenExam({ id: banner.examId, name: banner.examName })}
        >
          <span className={styles.kicker}>{banner.kicker}</span>
          <strong className={styles.bannerName}>{banner.examName}</strong>
          <span>{banner.firstPaper}</span>
          <span>{banner.papers}</span>
          <span className={styles.more}>See the timetable ›</span>
        </button>
      )}
      <div className={styles.card}>
        <h2 className={styles.cardTitle}>Coming up (next 2 weeks)</h2>
        {items.length === 0 ? (
          <p className={styles.muted}>Nothing on the school calendar for the next two weeks.</p>
        ) : (
          <ul className={styles.list}>
            {shown.map((item) => (
              <ItemRow key={item.id} item={item} zone={zone} onOpenExam={open} />
            ))}
          </ul>
        )}
        {items.length > SHOWN && (
          <button type="button" className={styles.toggle} onClick={() => setExpanded((v) => !v)}>
            {expanded ? 'Show fewer' : `Show all ${items.length}`}
          </button>
        )}
      </div>
      {openExam && <ExamTimetableDialog examId={openExam.id} title={openExam.name} onClose={() => setOpenExam(null)} />}
    </section>
  );
}

import { useRef, type ReactNode } from 'react';
import type { SchoolHouse, SportsMeet } from '../api/sportsTypes';
import { useFullscreen } from '../hooks/useFullscreen';
import { useRotation } from '../hooks/useRotation';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { bigScreenSlides, featuredEvent, medalTable, type SlideKey } from '../utils/scoreboard';
import { formatResultValue, MEDAL_SIGNS, ordinal } from '../utils/sportsFormat';
import styles from './BigScreen.module.css';

export const SLIDE_PERIOD_MS = 12_000;
/** The venue's screen is read from afar: a slide lists this many rows at most. */
const ROWS_SHOWN = 8;
export const BIG_SCREEN_FAILED = "Couldn't load this meet. The big screen needs an internet connection.";

/** A row whose left edge shows its house's colour. */
function Row({ house, cells }: { house?: SchoolHouse | null; cells: ReactNode[] }) {
  return (
    <tr>
      {cells.map((cell, i) => (
        <td key={i} style={i === 0 ? { borderLeftColor: house?.color || 'transparent' } : undefined}>
          {cell}
        </td>
      ))}
    </tr>
  );
}

function Table({ head, children }: { head: ReactNode[]; children: ReactNode }) {
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          {head.map((cell, i) => (
            <th key={i}>{cell}</th>
          ))}
        </tr>
      </thead>
      <tbody>{children}</tbody>
    </table>
  );
}

function SlideBody({ meet, slide }: { meet: SportsMeet; slide: SlideKey }) {
  if (meet.standings.length === 0) return <p className={styles.empty}>No houses in this meet yet.</p>;
  if (slide === 'standings') {
    return (
      <Table head={['#', 'House', '', '', 'Points']}>
        {meet.standings.slice(0, ROWS_SHOWN).map((s) => (
          <Row key={s.house.id} house={s.house} cells={[s.rank, s.house.name, '', '', s.totalPoints]} />
        ))}
      </Table>
    );
  }
  if (slide === 'medals') {
    return (
      <Table head={['', 'House', MEDAL_SIGNS.GOLD, MEDAL_SIGNS.SILVER, MEDAL_SIGNS.BRONZE, 'Total']}>
        {medalTable(meet.standings)
          .slice(0, ROWS_SHOWN)
          .map((row, i) => (
            <Row
              key={row.house.id}
              house={row.house}
              cells={[i + 1, row.house.name, row.gold, row.silver, row.bronze, row.total]}
            />
          ))}
      </Table>
    );
  }
  const event = featuredEvent(meet.events);
  if (!event) return null;
  return (
    <Table head={['', 'Athlete', '', '', 'Result', 'Points']}>
      {event.results.slice(0, ROWS_SHOWN).map((result) => {
        const where = result.athlete?.house?.name ?? result.athlete?.guestSchool ?? '';
        return (
          <Row
            key={result.id}
            house={result.athlete?.house}
            cells={[
              result.medal ? MEDAL_SIGNS[result.medal] : ordinal(result.position),
              `${result.athlete?.name ?? ''}${where ? ` ${where}` : ''}`,
              '',
              '',
              formatResultValue(result.value, event.resultUnit),
              result.pointsEarned > 0 ? `+${result.pointsEarned}` : '',
            ]}
          />
        );
      })}
    </Table>
  );
}

function Display({ meet }: { meet: SportsMeet }) {
  const screen = useRef<HTMLDivElement>(null);
  const { isFullscreen, toggle } = useFullscreen(screen);
  const { index, paused, next, togglePause } = useRotation(SLIDE_PERIOD_MS);
  const slides = bigScreenSlides(featuredEvent(meet.events));
  const slide = slides[index % slides.length];
  return (
    <div ref={screen} className={styles.screen} aria-label="Big screen">
      <div className={styles.head}>
        <div>
          <h1 className={styles.name}>{meet.name}</h1>
          {meet.status === 'LIVE' && (
            <p className={styles.live}>
              <span className={styles.dot} aria-hidden />
              Live {meet.completedEventCount} of {meet.eventCount} events completed
            </p>
          )}
        </div>
        <div className={styles.controls}>
          <button type="button" className={styles.control} onClick={next}>
            Next
          </button>
          <button type="button" className={styles.control} onClick={togglePause}>
            {paused ? 'Resume' : 'Pause'}
          </button>
          <button type="button" className={styles.control} onClick={toggle}>
            {isFullscreen ? 'Exit full screen' : 'Full screen'}
          </button>
        </div>
      </div>
      <section aria-label={slide.title}>
        <h2 className={styles.slideTitle}>{slide.title}</h2>
        <SlideBody meet={meet} slide={slide.key} />
      </section>
    </div>
  );
}

/** The venue's display: standings, medals and the event being run, turning over every 12 seconds. */
export function SportsBigScreen() {
  const { meet, loading } = useSportsMeet();
  if (loading) return <p>Loading…</p>;
  if (!meet) return <p role="alert">{BIG_SCREEN_FAILED}</p>;
  return <Display meet={meet} />;
}

import { mdiArrowRight } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useNavigate } from 'react-router-dom';
import type { DetailTable } from '@/core/data/analytics/schoolAnalytics';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { OpenDetail, SectionState } from '../types';
import { nothingRecorded } from '../utils/sectionText';
import { AnalyticsBest } from './AnalyticsBest';
import { AnalyticsChart } from './AnalyticsChart';
import { AnalyticsTile } from './AnalyticsTile';
import styles from './Analytics.module.css';

export const OFFLINE_SECTION_TEXT = 'Needs a connection. These numbers are kept on the server only.';

export interface AnalyticsSectionViewProps {
  title: string;
  state: SectionState;
  onOpenDetail?: (detail: OpenDetail) => void;
}

/** One section: its header and buttons, then its tiles, best items and charts, or why there are none. */
export function AnalyticsSectionView({ title, state, onOpenDetail }: AnalyticsSectionViewProps) {
  const navigate = useNavigate();
  const { data } = state;
  const open = (key: string) => {
    const detail: DetailTable | undefined = data?.details[key];
    if (detail) onOpenDetail?.({ ...detail, key });
  };
  return (
    <section id={`analytics-${state.key}`} className={styles.section} aria-label={data?.title ?? title}>
      <header className={styles.sectionHead}>
        <div>
          <h2 className={styles.sectionTitle}>{data?.title ?? title}</h2>
          {data?.note && <p className={styles.note}>{data.note}</p>}
        </div>
        <div className={styles.headButtons}>
          {(data?.extraLinks ?? [])
            .filter((link) => data?.details[link.detail])
            .map((link) => (
              <button key={link.detail} type="button" className={styles.linkButton} onClick={() => open(link.detail)}>
                {link.label}
              </button>
            ))}
          {data?.route && (
            <button type="button" className={styles.linkButton} onClick={() => navigate(data.route!)}>
              {data.routeLabel ?? 'Open'}
              <Icon path={mdiArrowRight} size={0.6} aria-hidden />
            </button>
          )}
        </div>
      </header>
      {state.loading && !data && <Spinner message="Counting…" />}
      {state.error && <p className={styles.error}>Couldn&apos;t load this section: {state.error}</p>}
      {state.offline && <p className={styles.message}>{OFFLINE_SECTION_TEXT}</p>}
      {data && (
        <>
          <div className={styles.tiles}>
            {data.tiles.map((tile) => (
              <AnalyticsTile key={tile.label} tile={tile} onOpen={open} />
            ))}
          </div>
          {nothingRecorded(data.tiles) && <p className={styles.message}>Nothing recorded here for this filter yet.</p>}
          {!!data.bests?.length && (
            <div className={styles.bests}>
              {data.bests.map((item, i) =>
                item ? <AnalyticsBest key={`${item.label}-${i}`} item={item} onOpen={open} /> : null,
              )}
            </div>
          )}
          {!!data.charts?.length && (
            <div className={styles.charts}>
              {data.charts.map((chart, i) =>
                chart ? <AnalyticsChart key={`${chart.title}-${i}`} chart={chart} /> : null,
              )}
            </div>
          )}
        </>
      )}
    </section>
  );
}

import { useQuery } from '@apollo/client';
import { mdiRefresh } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import type { AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton, KitField, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { downloadCsv } from '@/features/csv';
import { usePendingStaffCount } from '@/features/people';
import { AnalyticsDownloadButton, useSchoolLogo } from '@/features/exams';
import { sessionLabel, useEducationSystemLevels } from '@/features/structure';
import { SCHOOL_ANALYTICS_ONLINE } from '../api/analyticsQueries';
import { useAnalyticsFilter } from '../hooks/useAnalyticsFilter';
import { useSectionRuns } from '../hooks/useSectionRuns';
import type { OpenDetail, SectionState } from '../types';
import {
  ANALYTICS_ONLINE_EXCLUDED,
  ONLINE_SECTIONS,
  analyticsSections,
  headlineTiles,
  type LocalSectionEntry,
} from '../utils/analyticsCatalogue';
import { termsOf, type FilterSessionRow } from '../utils/analyticsFilter';
import { analyticsSectionsCsv } from '../utils/analyticsSectionsCsv';
import { withPendingStaff } from '../utils/sections/peopleSection';
import { adminPersonRoute, normaliseOnlineSection } from '../utils/normaliseOnlineSection';
import { fileBaseOf } from '../utils/sectionText';
import { analyticsPdf } from './AnalyticsPdfDocument';
import { AnalyticsDetailDrawer } from './AnalyticsDetailDrawer';
import { AnalyticsSectionView } from './AnalyticsSectionView';
import { JumpBar, scrollToSection } from './JumpBar';
import styles from './Analytics.module.css';

interface SchoolRecord {
  id?: string;
  name?: string;
  session?: { id?: string } | string | null;
  sessionId?: string | null;
  branding?: { logo?: unknown } | null;
}

const idOf = (value: unknown) =>
  typeof value === 'string'
    ? value
    : value && typeof value === 'object'
      ? String((value as { id?: unknown }).id ?? '')
      : '';

/** The administrator's whole-school analytics: local sections, the server's five, the headline and exports. */
export function Analytics({ catalogue = analyticsSections }: { catalogue?: readonly LocalSectionEntry[] }) {
  const school = useAppSelector((state) => state.school.school as SchoolRecord);
  const schoolId = school.id ?? '';
  const online = useOnlineStatus();
  const { classNames } = useEducationSystemLevels();
  const sessions = useLoadFromDB<FilterSessionRow>({
    store: 'sessions_with_terms_and_cass',
    orderBy: 'year DESC',
    pageSize: 100,
    enabled: !!schoolId,
  }).items;
  const filter = useAnalyticsFilter(schoolId, idOf(school.session) || idOf(school.sessionId), sessions);
  const { sessionId, termId } = filter.choice;
  const runs = useSectionRuns({ schoolId, ready: filter.ready, sessionId, termId, classNames, catalogue });
  const pendingStaff = usePendingStaffCount(schoolId);
  const states = useMemo(() => {
    const people = runs.states.people;
    if (!people?.data) return runs.states;
    return { ...runs.states, people: { ...people, data: withPendingStaff(people.data, pendingStaff) } };
  }, [runs.states, pendingStaff]);
  const logo = useSchoolLogo(school);
  const [openDetail, setOpenDetail] = useState<OpenDetail | null>(null);

  const query = useQuery(SCHOOL_ANALYTICS_ONLINE, {
    variables: { sessionId: sessionId || null, termId: termId || null, exclude: ANALYTICS_ONLINE_EXCLUDED },
    fetchPolicy: 'network-only',
    skip: !online || !schoolId || !filter.ready,
  });
  const answer = query.data?.schoolAnalyticsOnline;
  const onlineStates: SectionState[] = useMemo(
    () =>
      ONLINE_SECTIONS.map((entry) => {
        const found = answer?.find((s) => s.key === entry.key);
        const data = found
          ? normaliseOnlineSection(found, {
              route: entry.route,
              routeLabel: entry.routeLabel,
              personRoute: adminPersonRoute,
            })
          : undefined;
        return {
          key: entry.key,
          data,
          loading: online && query.loading,
          offline: !online && !data,
          error: online && !query.loading && !data && query.error ? query.error.message : undefined,
        };
      }),
    [answer, online, query.loading, query.error],
  );

  const localData = catalogue.map((entry) => states[entry.key]?.data);
  const withData = [...localData, ...onlineStates.map((s) => s.data)].filter((s): s is AnalyticsSection => !!s);
  const headline = headlineTiles(localData);
  const fileBase = fileBaseOf('analytics', filter.label);
  const currentSession = sessions.find((s) => s.id === sessionId);
  const allSections = [...catalogue.map((e) => ({ key: e.key, title: e.title })), ...ONLINE_SECTIONS];

  const refresh = () => {
    void runs.run();
    if (online && filter.ready) query.refetch().catch(() => undefined);
  };

  return (
    <KitPage
      title="Analytics"
      hint={
        <>
          Everything in the school in one place. {filter.label}.
          {!online && " You're offline: the server-only sections are hidden."}
        </>
      }
      actions={
        <div className={styles.filters}>
          <KitField label="Session">
            <KitSelect
              aria-label="Session"
              value={sessionId}
              onChange={(e) => filter.chooseSession(e.target.value)}
              options={[['', 'All sessions'], ...sessions.map((s) => [s.id, sessionLabel(s)] as const)]}
            />
          </KitField>
          <KitField label="Term">
            <KitSelect
              aria-label="Term"
              value={termId}
              disabled={!sessionId}
              onChange={(e) => filter.chooseTerm(e.target.value)}
              options={[['', 'All terms'], ...termsOf(currentSession).map((t) => [t.id, t.name] as const)]}
            />
          </KitField>
          <KitButton kind="ghost" onClick={refresh} disabled={runs.running}>
            <Icon path={mdiRefresh} size={0.7} className={runs.running ? styles.spin : undefined} aria-hidden /> Refresh
          </KitButton>
          <KitButton
            kind="ghost"
            title="Every section's numbers as one spreadsheet file"
            disabled={withData.length === 0}
            onClick={() => downloadCsv(analyticsSectionsCsv(withData, filter.label), `${fileBase}.csv`)}
          >
            CSV
          </KitButton>
          <AnalyticsDownloadButton
            fileName={`${fileBase}.pdf`}
            disabled={runs.running || withData.length === 0}
            document={analyticsPdf({
              schoolName: school.name,
              logo,
              filterLabel: filter.label,
              headline,
              sections: withData,
            })}
          />
        </div>
      }
    >
      <div className={styles.headline} aria-label="Headline">
        {headline.map((tile) => (
          <button key={tile.label} type="button" className={styles.tile} onClick={() => scrollToSection(tile.section)}>
            <span className={styles.tileValue}>{tile.value}</span>
            <span className={styles.tileLabel}>{tile.label}</span>
          </button>
        ))}
      </div>
      <JumpBar sections={allSections} />
      {catalogue.map((entry) => (
        <AnalyticsSectionView
          key={entry.key}
          title={entry.title}
          state={states[entry.key] ?? { key: entry.key, loading: true }}
          onOpenDetail={setOpenDetail}
        />
      ))}
      {ONLINE_SECTIONS.map((entry, i) => (
        <AnalyticsSectionView
          key={entry.key}
          title={entry.title}
          state={onlineStates[i]}
          onOpenDetail={setOpenDetail}
        />
      ))}
      {openDetail && (
        <AnalyticsDetailDrawer detail={openDetail} fileBase={fileBase} onClose={() => setOpenDetail(null)} />
      )}
    </KitPage>
  );
}

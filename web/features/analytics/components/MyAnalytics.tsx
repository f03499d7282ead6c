import { useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import { staffLinks, teacherLinks } from '@/core/app/routes/roleLinks';
import { KitButton, KitField, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { downloadCsv } from '@/features/csv';
import { AnalyticsDownloadButton } from '@/features/exams';
import { ANALYTICS_PERIODS, MY_STAFF_ANALYTICS, type AnalyticsPeriod } from '../api/analyticsQueries';
import type { OpenDetail } from '../types';
import { analyticsSectionsCsv } from '../utils/analyticsSectionsCsv';
import { normaliseOnlineSection, type PersonRef } from '../utils/normaliseOnlineSection';
import { fileBaseOf } from '../utils/sectionText';
import { analyticsPdf } from './AnalyticsPdfDocument';
import { AnalyticsDetailDrawer } from './AnalyticsDetailDrawer';
import { AnalyticsSectionView } from './AnalyticsSectionView';
import { JumpBar } from './JumpBar';
import styles from './Analytics.module.css';

export type MyAnalyticsRole = 'teacher' | 'staff';

/** The header button each of a role's sections gets; other keys get none. */
export const MY_SECTION_ROUTES: Record<MyAnalyticsRole, Record<string, { route: string; routeLabel: string }>> = {
  teacher: {
    myAttendance: { route: teacherLinks.attendance(), routeLabel: 'Open attendance' },
    myTeaching: { route: teacherLinks.assignments(), routeLabel: 'Open assignments' },
    myDuties: { route: teacherLinks.duties(), routeLabel: 'Open duties' },
  },
  staff: {
    myAttendance: { route: staffLinks.attendance(), routeLabel: 'Open attendance' },
    myDuties: { route: staffLinks.duties(), routeLabel: 'Open duties' },
  },
};

/** A teacher's items open the student; a staff member's open nothing. */
export const myPersonRoute =
  (role: MyAnalyticsRole) =>
  (item: PersonRef): string | undefined =>
    role === 'teacher' && item.studentId ? teacherLinks.student(item.studentId) : undefined;

/** A teacher's or staff member's own numbers, worked out by the server for a period. */
export function MyAnalytics({ role = 'teacher' }: { role?: MyAnalyticsRole }) {
  const online = useOnlineStatus();
  const [period, setPeriod] = useState<AnalyticsPeriod>('CURRENT_TERM');
  const [openDetail, setOpenDetail] = useState<OpenDetail | null>(null);
  const query = useQuery(MY_STAFF_ANALYTICS, {
    variables: { period },
    fetchPolicy: 'network-only',
    notifyOnNetworkStatusChange: true,
    skip: !online,
  });
  const answer = query.data?.myStaffAnalytics;
  const sections = useMemo(
    () =>
      (answer?.sections ?? []).map((section) =>
        normaliseOnlineSection(section, { ...MY_SECTION_ROUTES[role][section.key], personRoute: myPersonRoute(role) }),
      ),
    [answer, role],
  );
  const periodLabel = answer?.periodLabel || ANALYTICS_PERIODS.find(([p]) => p === period)![1];
  const fileBase = fileBaseOf('my-analytics', periodLabel);
  const loading = query.loading;

  return (
    <KitPage
      title="My analytics"
      hint={<>Your own work only. {answer && `${periodLabel}.`}</>}
      actions={
        <div className={styles.filters}>
          <KitField label="Period">
            <KitSelect
              aria-label="Period"
              value={period}
              onChange={(e) => setPeriod(e.target.value as AnalyticsPeriod)}
              options={ANALYTICS_PERIODS}
            />
          </KitField>
          <KitButton kind="ghost" disabled={!online || loading} onClick={() => query.refetch().catch(() => undefined)}>
            Refresh
          </KitButton>
          <KitButton
            kind="ghost"
            title="Every section's numbers as one spreadsheet file"
            disabled={sections.length === 0}
            onClick={() => downloadCsv(analyticsSectionsCsv(sections, periodLabel), `${fileBase}.csv`)}
          >
            CSV
          </KitButton>
          <AnalyticsDownloadButton
            fileName={`${fileBase}.pdf`}
            disabled={loading || sections.length === 0}
            document={analyticsPdf({ schoolName: 'My analytics', logo: null, filterLabel: periodLabel, sections })}
          />
        </div>
      }
    >
      {sections.length === 0 &&
        (!online ? (
          <p className={styles.message}>Needs a connection. Your numbers are worked out on the server.</p>
        ) : query.error && !loading ? (
          <p className={styles.error}>Couldn&apos;t load your analytics: {query.error.message}</p>
        ) : loading ? (
          <Spinner message="Working out your numbers…" />
        ) : null)}
      {sections.length > 1 && <JumpBar sections={sections} />}
      {sections.map((section) => (
        <AnalyticsSectionView
          key={section.key}
          title={section.title}
          state={{ key: section.key, data: section }}
          onOpenDetail={setOpenDetail}
        />
      ))}
      {openDetail && (
        <AnalyticsDetailDrawer detail={openDetail} fileBase={fileBase} onClose={() => setOpenDetail(null)} />
      )}
    </KitPage>
  );
}

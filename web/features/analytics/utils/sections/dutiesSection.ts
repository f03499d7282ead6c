/** "Staff duties": duties by outcome and kind, sign-off, and who did or missed theirs. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  countChart,
  detailTable,
  finishSection,
  formatCount,
  formatPercent,
  labelCounts,
  notDeletedSql,
  percentOf,
  personName,
  termDateFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
} from '@/core/data/analytics/schoolAnalytics';
import { LOCAL_COPY_NOTE } from './lessonsSection';
import { codeSql, countWhen, staffLink, sumOf, topBy } from './sectionSql';

interface StaffRow {
  id: string;
  firstName: string | null;
  lastName: string | null;
  staffType: string | null;
  duties: number;
  done: number;
  missed: number;
}

export async function loadDutiesSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const dated = termDateFilter(context, 'd.date');
  const where = `WHERE d.school_id = ? AND ${notDeletedSql('d')}${dated.sql}`;
  const params = [context.schoolId, ...dated.params];
  const [statuses, kinds, reviews, staff] = await Promise.all([
    analyticsSelect<{ label: string; count: number }>(
      context,
      `SELECT ${codeSql('d.status', 'SCHEDULED')} AS label, COUNT(*) AS count FROM staff_duties d ${where}
       GROUP BY label ORDER BY count DESC, label`,
      params,
    ),
    analyticsSelect<{ label: string; count: number }>(
      context,
      `SELECT ${codeSql('d.duty_type', 'GENERAL')} AS label, COUNT(*) AS count FROM staff_duties d ${where}
       GROUP BY label ORDER BY count DESC, label`,
      params,
    ),
    analyticsSelectOne<{ late: number; verified: number; disputed: number }>(
      context,
      `SELECT ${countWhen('d.late = 1')} AS late, ${countWhen(`${codeSql('d.review_verdict')} = 'VERIFIED'`)} AS verified,
         ${countWhen(`${codeSql('d.review_verdict')} = 'DISPUTED'`)} AS disputed FROM staff_duties d ${where}`,
      params,
    ),
    analyticsSelect<StaffRow>(
      context,
      `SELECT st.id AS id, st.first_name AS firstName, st.last_name AS lastName,
         COALESCE(st.staff_type, MAX(d.staff_type)) AS staffType, COUNT(*) AS duties,
         ${countWhen(`${codeSql('d.status')} = 'COMPLETED'`)} AS done,
         ${countWhen(`${codeSql('d.status')} = 'MISSED'`)} AS missed
       FROM staff_duties d JOIN staff st ON st.id = d.staff_id ${where}
       GROUP BY st.id ORDER BY duties DESC, st.last_name COLLATE NOCASE, st.first_name COLLATE NOCASE`,
      params,
    ),
  ]);

  const count = (label: string) => toNumber(statuses.find((r) => r.label === label)?.count);
  const all = sumOf(statuses, (r) => r.count);
  const completed = count('COMPLETED');
  const missed = count('MISSED');
  const late = toNumber(reviews.late);
  const disputed = toNumber(reviews.disputed);
  const link = (s: StaffRow) => staffLink(String(s.id), s.staffType);
  const mostDone = topBy(staff, (s) => s.done);
  const mostMissed = topBy(staff, (s) => s.missed);

  return finishSection({
    key: 'duties',
    title: 'Staff duties',
    note: LOCAL_COPY_NOTE,
    route: adminLinks.staffDuties(),
    routeLabel: 'Open duties',
    tiles: [
      tile('Duties assigned', formatCount(all), { detail: 'staff' }),
      tile(
        'Completed',
        formatCount(completed),
        all > 0 ? { hint: `${formatPercent(percentOf(completed, all))} of duties` } : {},
      ),
      tile('Missed', formatCount(missed), missed > 0 ? { tone: 'red' } : {}),
      tile('Started late', formatCount(late), late > 0 ? { tone: 'amber' } : {}),
      tile('Signed off', formatCount(reviews.verified)),
      tile('Disputed at sign-off', formatCount(disputed), disputed > 0 ? { tone: 'amber' } : {}),
      tile('Cancelled', formatCount(count('CANCELLED'))),
      tile('Staff on duty', formatCount(staff.length), { detail: 'staff' }),
    ],
    bests: [
      mostDone &&
        best('Most duties completed', personName(mostDone), `${formatCount(mostDone.done)} duties`, {
          to: link(mostDone),
        }),
      mostMissed &&
        worst('Most duties missed', personName(mostMissed), `${formatCount(mostMissed.missed)} missed`, {
          to: link(mostMissed),
        }),
    ],
    charts: [
      countChart('doughnut', 'Duties by outcome', labelCounts(statuses)),
      countChart('bar', 'Duties by kind', labelCounts(kinds), 'Duties'),
    ],
    details: {
      staff: detailTable(
        'Duties by staff member',
        [
          { key: 'member', label: 'Staff member' },
          { key: 'assigned', label: 'Assigned', align: 'right' },
          { key: 'completed', label: 'Completed', align: 'right' },
          { key: 'missed', label: 'Missed', align: 'right' },
        ],
        staff.map((s) => ({
          member: personName(s),
          assigned: toNumber(s.duties),
          completed: toNumber(s.done),
          missed: toNumber(s.missed),
          to: link(s),
        })),
      ),
    },
  });
}

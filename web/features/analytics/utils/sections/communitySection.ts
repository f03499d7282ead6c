/** "Events, awards and clubs": events and announcements of the period, awards and votes, clubs and policies. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  notDeletedSql,
  personName,
  termDateFilter,
  termFilter,
  termOrDateFilter,
  tile,
  toNumber,
  type AnalyticsContext,
  type AnalyticsSection,
} from '@/core/data/analytics/schoolAnalytics';
import {
  codeSql,
  countWhen,
  dayText,
  jsonLengthSql,
  orDash,
  personCountsSql,
  studentLink,
  sumOf,
  topBy,
  type PersonCountRow,
} from './sectionSql';

interface EventRow {
  id: string;
  title: string | null;
  type: string | null;
  category: string | null;
  startDate: string | null;
}

const kindOf = (event: EventRow) => enumLabel(event.type?.trim() ? event.type : event.category);
const monthOf = (event: EventRow) =>
  typeof event.startDate === 'string' && event.startDate.trim() ? event.startDate.slice(0, 7) : 'No date';

/** Counts per label in first-seen order. */
function tally(labels: readonly string[]): Array<{ label: string; count: number }> {
  const counts = new Map<string, number>();
  for (const label of labels) counts.set(label, (counts.get(label) ?? 0) + 1);
  return [...counts].map(([label, count]) => ({ label, count }));
}

export async function loadCommunitySection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const school = context.schoolId;
  const events = termOrDateFilter(context, 'e.term_id', 'e.start_date');
  const created = termDateFilter(context, 'a.created_at');
  const awarded = termFilter(context, 'x.term_id');
  const voted = termFilter(context, 'vs.term_id');
  const [eventRows, announcements, awardees, awardTypes, votes, clubs, policies] = await Promise.all([
    analyticsSelect<EventRow>(
      context,
      `SELECT e.id AS id, e.title AS title, e.type AS type, e.category AS category, e.start_date AS startDate
       FROM events e WHERE e.school_id = ? AND ${notDeletedSql('e')}${events.sql}
       ORDER BY e.start_date IS NULL, e.start_date DESC`,
      [school, ...events.params],
    ),
    analyticsSelectOne<{ announcements: number; active: number; urgent: number }>(
      context,
      `SELECT COUNT(*) AS announcements, ${countWhen('a.is_active = 1')} AS active,
         ${countWhen(`${codeSql('a.priority')} IN ('HIGH', 'URGENT')`)} AS urgent
       FROM announcements a WHERE a.school_id = ? AND ${notDeletedSql('a')}${created.sql}`,
      [school, ...created.params],
    ),
    analyticsSelect<PersonCountRow>(
      context,
      personCountsSql(
        'x.awardee',
        `FROM award_assignments x WHERE x.school_id = ? AND ${notDeletedSql('x')}${awarded.sql}`,
      ),
      [school, ...awarded.params],
    ),
    analyticsSelect<{ id: string; title: string | null; given: number }>(
      context,
      `SELECT aw.id AS id, aw.title AS title, COUNT(x.id) AS given FROM awards aw
       LEFT JOIN award_assignments x ON x.award_id = aw.id AND ${notDeletedSql('x')}${awarded.sql}
       WHERE aw.school_id = ? AND ${notDeletedSql('aw')}
       GROUP BY aw.id ORDER BY given DESC, aw.title COLLATE NOCASE`,
      [...awarded.params, school],
    ),
    analyticsSelect<{ title: string | null; ballots: number }>(
      context,
      `SELECT vs.title AS title, ${jsonLengthSql('vs.vote_records')} AS ballots FROM vote_sessions vs
       WHERE vs.school_id = ? AND ${notDeletedSql('vs')}${voted.sql}`,
      [school, ...voted.params],
    ),
    analyticsSelect<{ name: string | null; category: string | null; members: number }>(
      context,
      `SELECT c.name AS name, c.category AS category, ${jsonLengthSql('c.member_ids')} AS members FROM clubs c
       WHERE c.school_id = ? AND ${notDeletedSql('c')} ORDER BY members DESC, c.name COLLATE NOCASE`,
      [school],
    ),
    analyticsSelectOne<{ policies: number; published: number }>(
      context,
      `SELECT COUNT(*) AS policies, ${countWhen('p.is_published = 1')} AS published FROM policies p
       WHERE p.school_id = ? AND ${notDeletedSql('p')}`,
      [school],
    ),
  ]);

  const named = awardees.filter((a) => toNumber(a.named) === 1);
  const given = awardTypes.filter((a) => toNumber(a.given) > 0);
  const mostAwarded = named[0];
  const busiestVote = topBy(votes, (v) => v.ballots);
  const largestClub = topBy(clubs, (c) => c.members);
  const months = tally(eventRows.map(monthOf)).sort((a, b) => a.label.localeCompare(b.label));

  return finishSection({
    key: 'community',
    title: 'Events, awards and clubs',
    route: adminLinks.events(),
    routeLabel: 'Open events',
    tiles: [
      tile('Events', formatCount(eventRows.length), { detail: 'events' }),
      tile('Announcements', formatCount(announcements.announcements), {
        hint: `${formatCount(announcements.active)} active`,
        to: adminLinks.announcements(),
      }),
      tile('Urgent announcements', formatCount(announcements.urgent)),
      tile('Awards given', formatCount(sumOf(awardees, (a) => a.count)), { detail: 'awardees' }),
      tile('People awarded', formatCount(awardees.length), { detail: 'awardees' }),
      tile('Award types', formatCount(awardTypes.length), { to: adminLinks.awards() }),
      tile('Votes held', formatCount(votes.length), {
        hint: `${formatCount(sumOf(votes, (v) => v.ballots))} ballots`,
        to: adminLinks.voting(),
      }),
      tile('Clubs', formatCount(clubs.length), {
        hint: `${formatCount(sumOf(clubs, (c) => c.members))} members`,
        detail: 'clubs',
      }),
      tile('Policies', formatCount(policies.policies), {
        hint: `${formatCount(policies.published)} published`,
        to: adminLinks.policies(),
      }),
    ],
    bests: [
      mostAwarded &&
        best('Most awarded', personName(mostAwarded), `${formatCount(mostAwarded.count)} awards`, {
          to: studentLink(mostAwarded),
        }),
      given[0] && best('Most given award', orDash(given[0].title), `${formatCount(given[0].given)} times`),
      largestClub && best('Largest club', orDash(largestClub.name), `${formatCount(largestClub.members)} members`),
      busiestVote && best('Busiest vote', orDash(busiestVote.title), `${formatCount(busiestVote.ballots)} ballots`),
    ],
    charts: [
      countChart('doughnut', 'Events by type', tally(eventRows.map(kindOf))),
      countChart('bar', 'Events by month', months, 'Events'),
      countChart(
        'bar',
        'Awards given',
        given.map((a) => ({ label: orDash(a.title), count: a.given })),
        'Times given',
      ),
      countChart(
        'bar',
        'Club members',
        clubs.map((c) => ({ label: orDash(c.name), count: c.members })),
        'Members',
      ),
    ],
    details: {
      events: detailTable(
        'Events',
        [
          { key: 'date', label: 'Date' },
          { key: 'event', label: 'Event' },
          { key: 'type', label: 'Type' },
        ],
        eventRows.slice(0, 1000).map((e) => ({
          date: dayText(e.startDate),
          event: orDash(e.title),
          type: kindOf(e),
          to: adminLinks.events(),
        })),
      ),
      awardees: detailTable(
        'People awarded',
        [
          { key: 'name', label: 'Name' },
          { key: 'kind', label: 'Kind' },
          { key: 'awards', label: 'Awards', align: 'right' },
        ],
        named.map((a) => ({
          name: personName(a),
          kind: enumLabel(a.model),
          awards: toNumber(a.count),
          ...(studentLink(a) ? { to: studentLink(a) } : {}),
        })),
      ),
      clubs: detailTable(
        'Clubs',
        [
          { key: 'club', label: 'Club' },
          { key: 'category', label: 'Category' },
          { key: 'members', label: 'Members', align: 'right' },
        ],
        clubs.map((c) => ({
          club: orDash(c.name),
          category: enumLabel(c.category),
          members: toNumber(c.members),
          to: adminLinks.clubs(),
        })),
      ),
    },
  });
}

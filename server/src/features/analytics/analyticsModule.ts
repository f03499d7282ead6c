/**
 * Analytics the page cannot count from its own records: the administrator's five online sections
 * and each staff member's own numbers. Both only read.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { onlineSections } from './onlineSections.js';
import { filterRange } from './sectionParts.js';
import { staffSections, type AnalyticsPeriod } from './staffSections.js';

const typeDefs = `
type AnalyticsTile { label: String!, value: String!, hint: String, tone: String, detail: String }
type AnalyticsBest { label: String!, name: String!, value: String!, tone: String, studentId: ID, teacherId: ID, staffId: ID }
type AnalyticsSeries { label: String!, data: [Float!]! }
type AnalyticsChart { type: String!, title: String!, labels: [String!]!, series: [AnalyticsSeries!]! }
type AnalyticsColumn { key: String!, label: String!, align: String }
type AnalyticsDetail { key: String!, title: String!, columns: [AnalyticsColumn!]!, rows: [JSON!]! }
type AnalyticsSection {
  key: String!
  title: String!
  note: String
  tiles: [AnalyticsTile!]!
  bests: [AnalyticsBest!]!
  charts: [AnalyticsChart!]!
  details: [AnalyticsDetail!]!
}
enum AnalyticsPeriod { CURRENT_TERM, CURRENT_SESSION, ALL }
type MyStaffAnalytics { periodLabel: String!, sections: [AnalyticsSection!]! }
extend type Query {
  "The administrator's server-only analytics sections for a session and term (null for all), without the keys in exclude."
  schoolAnalyticsOnline(sessionId: ID, termId: ID, exclude: [String!]): [AnalyticsSection!]!
  "The signed-in teacher's or staff member's own analytics for the period (this term by default)."
  myStaffAnalytics(period: AnalyticsPeriod): MyStaffAnalytics!
}
`;

function schoolAnalyticsOnline(
  _: unknown,
  args: { sessionId?: string | null; termId?: string | null; exclude?: string[] | null },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const range = filterRange(storage, schoolId, args.sessionId, args.termId);
  return onlineSections({ storage, schoolId, range }, args.exclude ?? []);
}

function myStaffAnalytics(_: unknown, args: { period?: AnalyticsPeriod | null }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'non-teaching-staff']);
  return staffSections(ctx.services.storage, identity, args.period ?? 'CURRENT_TERM');
}

export function analyticsModule(): FeatureModule {
  return { typeDefs, resolvers: { Query: { schoolAnalyticsOnline, myStaffAnalytics } } };
}

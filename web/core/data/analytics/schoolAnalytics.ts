/**
 * The read-only query kit behind every figure counted from this computer's own records (the
 * administrator's "At a glance", the analytics sections): the term choice as SQL conditions,
 * statements that never break a screen, one way of writing numbers, and the section records.
 */
export { analyticsDbOf, type AnalyticsDb } from './analyticsDb';
export {
  buildAnalyticsContext,
  collectedPaymentsSql,
  termDateFilter,
  termFilter,
  termOrDateFilter,
  type AnalyticsContext,
  type AnalyticsContextInput,
  type SqlCondition,
} from './analyticsContext';
export { analyticsSelect, analyticsSelectOne, tableColumns } from './analyticsSelect';
export * from './sqlFragments';
export * from './analyticsFormat';
export * from './analyticsSections';

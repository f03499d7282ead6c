export {
  AWARD_METRICS,
  metricForAward,
  type AwardMetric,
  type MetricKey,
  type RankableAward,
  type RankedRole,
} from './utils/metrics';
export {
  pickAwardWinner,
  recommendNominees,
  searchPeople,
  type Candidate,
  type NomineeOptions,
  type PersonMatch,
  type Recommendation,
  type WinnerPick,
} from './utils/nominees';
export { withoutTypenames } from './utils/awards';
export { useFetchWhenEmpty } from './hooks/useFetchWhenEmpty';
// The clubs write their records the same way: online the mutation, offline a dirty local record.
export { useAwardWrites } from './hooks/useAwardWrites';
// A new vote session is drawn up the same way from an award and from the voting screen.
export { BallotEditor, ChoiceField, OpenVoteButton, useVoteDraft, type BallotPerson } from './components/BallotEditor';

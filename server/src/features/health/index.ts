export { BENCHMARK_PEERS, peerSchool, setOptedInPeers } from './benchmark.js';
export { HEALTH_ACTIONS } from './healthActions.js';
export { buildReport, HEALTH_REPORTS, reportId, SCHOOL_ALERTS, writeTestAlert } from './healthReports.js';

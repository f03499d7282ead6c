/** What the risk area shares: the badge that names a student's risk band. */
export { RiskBadge } from './components/RiskBadge';

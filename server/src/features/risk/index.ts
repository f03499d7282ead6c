export { RISK_WEIGHTS } from './riskModule.js';

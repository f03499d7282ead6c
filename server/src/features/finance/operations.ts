import type { AreaOperations } from '../../graphql/feature.js';
import { feesModule } from './fees.js';
import { financeModule } from './financeModule.js';
import { payoutModule } from './payout/index.js';
import { scholarshipsModule } from './scholarships.js';

export const operations: AreaOperations = {
  modules: () => [financeModule(), feesModule(), payoutModule(), scholarshipsModule()],
};

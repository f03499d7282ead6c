import type { AreaOperations } from '../../graphql/feature.js';
import { feesModule, financeModule, payoutModule, scholarshipsModule } from './index.js';

export const operations: AreaOperations = {
  modules: () => [financeModule(), feesModule(), payoutModule(), scholarshipsModule()],
};

import type { AreaOperations } from '../../graphql/feature.js';
import { examDetailModule } from './examDetail.js';
import { examsModule } from './examsModule.js';
import { questionReviewModule } from './questionReview.js';

export const operations: AreaOperations = {
  modules: () => [examsModule(), examDetailModule(), questionReviewModule()],
};

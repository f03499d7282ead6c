/** Teaching quality as one piece of the teaching area: coverage, topic results, observations and follow-ups. */
import { coverageResolvers, coverageTypeDefs } from './teachingCoverage.js';
import { observationResolvers, observationTypeDefs } from './lessonObservations.js';
import { qualityActionResolvers, qualityActionTypeDefs } from './qualityActions.js';
import { topicEvidenceResolvers, topicEvidenceTypeDefs } from './topicEvidence.js';

export const teachingQualityTypeDefs = [
  coverageTypeDefs,
  topicEvidenceTypeDefs,
  observationTypeDefs,
  qualityActionTypeDefs,
].join('\n');

export const teachingQualityResolvers = {
  Query: {
    ...coverageResolvers.Query,
    ...topicEvidenceResolvers.Query,
    ...observationResolvers.Query,
    ...qualityActionResolvers.Query,
  },
  Mutation: {
    ...coverageResolvers.Mutation,
    ...topicEvidenceResolvers.Mutation,
    ...observationResolvers.Mutation,
    ...qualityActionResolvers.Mutation,
  },
};

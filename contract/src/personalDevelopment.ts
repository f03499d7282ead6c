/** The rated traits of each personal development group, as the report card prints them. */
export const TRAIT_GROUPS = {
  affectiveAreas: [
    'attentiveness',
    'attitude',
    'cooperation',
    'honesty',
    'leadershipSkills',
    'neatness',
    'politeness',
    'punctuality',
    'respect',
    'verbalFluency',
  ],
  psychomotorSkills: ['craftSkills', 'dance', 'drama', 'drawing', 'handwriting', 'musicalSkills', 'physicalFitness'],
  cognitiveSkills: ['problemSolving', 'criticalThinking', 'creativity'],
} as const satisfies Record<string, readonly string[]>;

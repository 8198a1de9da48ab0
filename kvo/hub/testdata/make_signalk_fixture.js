// Makes signalk_fields.tsv: what the independent parser @signalk/nmea0183-signalk
// reads from the sentences below, in the program's units (degrees, nautical
// miles, knots), one "sentence<TAB>key<TAB>value" line each. The hub's tests
// feed the same sentences and compare. Keys: lat, lng (the destination or
// the caller's position), bearing (true; for BOD origin to destination),
// range, vmg, xte_left (cross-track error, positive when the steer letter
// is L), to, from (waypoint identifiers), rudder (starboard sensor), mmsi.
//
//   npm install @signalk/nmea0183-signalk@3.20.1
//   NODE_PATH=node_modules node make_signalk_fixture.js > signalk_fields.tsv
const Parser = require('@signalk/nmea0183-signalk')

const bodies = [
  'GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V',
  'GPRMB,A,4.08,R,START,MARK2,5130.02,S,00046.34,E,0004.6,213.8,2.5,A',
  'ECRMB,A,0.005,R,HOME,WP2,3854.520,N,07724.380,W,12.350,100.9,5.3,V,A',
  'GPBWC,220516,5130.02,N,00046.34,W,213.8,T,218.0,M,0004.6,N,EGLM',
  'GPBWC,081837,3751.65,S,14507.36,E,047.8,T,036.8,M,0012.3,N,MARKA,A',
  'GPBWR,110540,0109.44,S,03647.12,E,310.2,T,308.9,M,0101.7,N,RVR',
  'GPXTE,A,A,0.67,L,N',
  'IIXTE,A,A,1.25,R,N,D',
  'GPBOD,099.3,T,105.6,M,POINTB,POINTA',
  'GPBOD,245.0,T,241.2,M,DEST,ORIG',
  'IIRSA,10.5,A,,V',
  'IIRSA,-5.2,A,4.5,A',
  'CDDSC,20,3381581370,00,21,26,1423108312,1902,,,B,',
  'CDDSC,20,2111234560,00,21,26,0505200730,1200,,,B,',
  'CDDSC,20,2321234560,00,21,26,2335414520,0830,,,B,',
  'CDDSC,20,3661234560,00,21,26,3335415810,0915,,,B,',
  'CDDSC,12,3380400790,12,06,00,1423108312,2019,,,S,',
]

const NM = 1852
const KNOT = 1852 / 3600
const DEG = 180 / Math.PI

function sentence(body) {
  let sum = 0
  for (const c of body) sum ^= c.charCodeAt(0)
  return '$' + body + '*' + sum.toString(16).toUpperCase().padStart(2, '0')
}

function out(line, key, value) {
  const text = typeof value === 'number' ? value.toPrecision(12) : String(value)
  console.log(line + '\t' + key + '\t' + text)
}

// Signal K path -> fixture key and the factor back to the program's units.
const scalars = {
  'navigation.courseRhumbline.nextPoint.bearingTrue': ['bearing', DEG],
  'navigation.courseRhumbline.nextPoint.velocityMadeGood': ['vmg', 1 / KNOT],
  'navigation.courseRhumbline.nextPoint.distance': ['range', 1 / NM],
  'navigation.courseRhumbline.crossTrackError': ['xte_left', 1 / NM],
  'navigation.courseGreatCircle.nextPoint.distance': ['range', 1 / NM],
  'navigation.courseGreatCircle.bearingTrackTrue': ['bearing', DEG],
  'navigation.courseRhumbline.bearingTrackTrue': ['bearing', DEG],
  'navigation.courseRhumbline.nextPoint.ID': ['to', null],
  'navigation.courseRhumbline.previousPoint.ID': ['from', null],
  'steering.rudderAngle': ['rudder', DEG],
}

const parser = new Parser()
for (const body of bodies) {
  const line = sentence(body)
  const delta = parser.parse(line)
  if (!delta) continue
  if (delta.context && delta.context.startsWith('vessels.urn:mrn:imo:mmsi:'))
    out(line, 'mmsi', delta.context.substring('vessels.urn:mrn:imo:mmsi:'.length))
  for (const update of delta.updates) {
    for (const v of update.values) {
      if (v.path.endsWith('.position') || v.path === 'navigation.position') {
        if (v.value) {
          out(line, 'lat', v.value.latitude)
          out(line, 'lng', v.value.longitude)
        }
      } else if (v.path === 'navigation.courseRhumbline.nextPoint.ID' ||
                 v.path === 'navigation.courseRhumbline.previousPoint.ID') {
        out(line, scalars[v.path][0], v.value)
      } else if (scalars[v.path]) {
        const [key, factor] = scalars[v.path]
        out(line, key, factor === null ? v.value : v.value * factor)
      }
    }
  }
}
